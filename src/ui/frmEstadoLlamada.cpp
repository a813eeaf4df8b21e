/*
 * Builds the call-status dialog: an icon, two lines of instructions, and the Hablar and Colgar
 * buttons. Hablar runs the callback given at construction and then accepts, while Colgar rejects,
 * so the caller tells the two apart by the dialog's result.
 */
#include "ui/frmEstadoLlamada.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace telvimar {

frmEstadoLlamada::frmEstadoLlamada(std::function<void()> hablar, QWidget *parent)
    : QDialog(parent), hablar_(std::move(hablar))
{
    setObjectName(QStringLiteral("frmEstadoLlamada"));
    setWindowTitle(QStringLiteral("Estado de la llamada"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *icono = new QLabel(this);
    icono->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    icono->setFixedSize(32, 32);
    auto *label1 = new QLabel(QStringLiteral("Levante el receptor y haga clic en \"Hablar\"."), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setWordWrap(true);
    auto *label2 = new QLabel(
        QStringLiteral("Para desconectar, haga clic en \"Colgar\" y coloque el receptor en su sitio."), this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setWordWrap(true);
    cmdHablar_ = new QPushButton(QStringLiteral("&Hablar"), this);
    cmdHablar_->setObjectName(QStringLiteral("cmdHablar"));
    cmdHablar_->setDefault(true);
    cmdColgar_ = new QPushButton(QStringLiteral("&Colgar"), this);
    cmdColgar_->setObjectName(QStringLiteral("cmdColgar"));

    auto *textos = new QVBoxLayout;
    textos->addWidget(label1);
    textos->addWidget(label2);
    auto *arriba = new QHBoxLayout;
    arriba->addWidget(icono, 0, Qt::AlignTop);
    arriba->addSpacing(8);
    arriba->addLayout(textos, 1);
    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cmdHablar_);
    botones->addWidget(cmdColgar_);
    auto *todo = new QVBoxLayout(this);
    todo->addLayout(arriba);
    todo->addLayout(botones);
    // 4695 twips wide, at 15 per pixel.
    setFixedWidth(313);
    // The height is taken from the layout's hint once every widget is in place, and then fixed.
    setFixedHeight(sizeHint().height());

    // The callback may be empty, and the dialog is then accepted without it. It runs before
    // accept(), so its work is done before the dialog closes.
    connect(cmdHablar_, &QPushButton::clicked, this, [this] {
        if (hablar_)
            hablar_();
        accept();
    });
    // Colgar goes straight to reject without the callback, the same path that Esc or the close box
    // take.
    connect(cmdColgar_, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace telvimar
