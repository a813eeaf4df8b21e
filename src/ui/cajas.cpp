/*
 * Number boxes that change only by step unless typing is allowed, with zero-padded display, and
 * line edits limited to digits and the locale's typed decimal signs.
 */
#include "ui/cajas.h"

#include "util/formato.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace telvimar {

CajaNumero::CajaNumero(int digitos, QWidget *parent) : QSpinBox(parent), digitos_(digitos)
{
    lineEdit()->setReadOnly(true);
    setAlignment(Qt::AlignRight);
    setAccelerated(true);
}

void CajaNumero::AdmiteCifras() { lineEdit()->setReadOnly(false); }

QString CajaNumero::textFromValue(int valor) const
{
    // Pads to digitos_ with zeros: with 2 digits, 5 shows as "05" and 12 as "12".
    return QStringLiteral("%1").arg(valor, digitos_, 10, QLatin1Char('0'));
}

void SoloCifras(QLineEdit *caja, const Regional &regional)
{
    const QString signos = QString::fromStdString(SignosDecimalesTecleables(regional));
    // Escaping keeps a sign such as "." from acting as a pattern character; "*" lets the box be
    // empty.
    const QRegularExpression cifras(QStringLiteral("[0-9%1]*").arg(QRegularExpression::escape(signos)));
    caja->setValidator(new QRegularExpressionValidator(cifras, caja));
}

} // namespace telvimar
