#include "ui/cajas.h"

#include <QEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace telvimar {

namespace {

class SeleccionAlEntrar final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::FocusIn) {
            // After the press that gave the focus, which would place the cursor instead.
            auto *caja = static_cast<QLineEdit *>(objeto);
            QTimer::singleShot(0, caja, &QLineEdit::selectAll);
        }
        return false;
    }
};

} // namespace

CajaNumero::CajaNumero(int digitos, QWidget *parent) : QSpinBox(parent), digitos_(digitos)
{
    lineEdit()->setReadOnly(true);
    setAlignment(Qt::AlignRight);
    setAccelerated(true);
}

QString CajaNumero::textFromValue(int valor) const
{
    return QStringLiteral("%1").arg(valor, digitos_, 10, QLatin1Char('0'));
}

void SoloCifras(QLineEdit *caja, const QString &separadorDecimal)
{
    const QRegularExpression cifras(QStringLiteral("[0-9%1]*").arg(QRegularExpression::escape(separadorDecimal)));
    caja->setValidator(new QRegularExpressionValidator(cifras, caja));
}

void SeleccionaAlEntrar(QLineEdit *caja)
{
    caja->installEventFilter(new SeleccionAlEntrar(caja));
}

} // namespace telvimar
