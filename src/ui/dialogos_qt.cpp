#include "ui/dialogos_qt.h"

#include "ui/ayuda.h"
#include "ui/modales.h"
#include "ui/textos_qt.h"
#include "ui/ventanas.h"

#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <utility>
#include <vector>

namespace telvimar {

namespace {

QMessageBox::Icon IconoQt(Icono icono)
{
    switch (icono) {
    case Icono::Ninguno: return QMessageBox::NoIcon;
    case Icono::Informacion: return QMessageBox::Information;
    case Icono::Aviso: return QMessageBox::Warning;
    case Icono::Error: return QMessageBox::Critical;
    case Icono::Pregunta: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// The buttons from the left.
std::vector<std::pair<QMessageBox::StandardButton, Boton>> BotonesQt(Botones botones)
{
    using B = QMessageBox;
    switch (botones) {
    case Botones::Aceptar: return {{B::Ok, Boton::Aceptar}};
    case Botones::AceptarCancelar: return {{B::Ok, Boton::Aceptar}, {B::Cancel, Boton::Cancelar}};
    case Botones::SiNo: return {{B::Yes, Boton::Si}, {B::No, Boton::No}};
    case Botones::SiNoCancelar: return {{B::Yes, Boton::Si}, {B::No, Boton::No}, {B::Cancel, Boton::Cancelar}};
    case Botones::AnularReintentarOmitir:
        return {{B::Abort, Boton::Anular}, {B::Retry, Boton::Reintentar}, {B::Ignore, Boton::Omitir}};
    case Botones::ReintentarCancelar: return {{B::Retry, Boton::Reintentar}, {B::Cancel, Boton::Cancelar}};
    }
    return {{B::Ok, Boton::Aceptar}};
}

QString Rotulo(Boton boton)
{
    switch (boton) {
    case Boton::Aceptar: return QStringLiteral("Aceptar");
    case Boton::Cancelar: return QStringLiteral("Cancelar");
    case Boton::Si: return QStringLiteral("Sí");
    case Boton::No: return QStringLiteral("No");
    case Boton::Anular: return QStringLiteral("Anular");
    case Boton::Reintentar: return QStringLiteral("Reintentar");
    case Boton::Omitir: return QStringLiteral("Omitir");
    }
    return {};
}

// A message box only knows its final size once it is being shown: it centres itself then,
// before it reaches the screen.
// What a window frame takes beside its title: the window's icon and its buttons.
constexpr int kMarcoTitulo = 160;

// A short message makes a narrow box, whose frame would cut its title short: the box is made
// as wide as its title needs. QMessageBox fixes its own size from its layout when shown.
void DejaSitioAlTitulo(QMessageBox &caja)
{
    auto *rejilla = qobject_cast<QGridLayout *>(caja.layout());
    if (!rejilla)
        return;
    const int ancho = caja.fontMetrics().horizontalAdvance(caja.windowTitle()) + kMarcoTitulo;
    rejilla->addItem(new QSpacerItem(ancho, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), rejilla->rowCount(), 0,
                     1, rejilla->columnCount());
}

class CajaMensaje final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *evento) override
    {
        QMessageBox::showEvent(evento);
        CentraVentana(this, parentWidget());
    }
};

} // namespace

Boton DialogosQt::Muestra(const Mensaje &mensaje)
{
    QWidget *dueno = modales_.Dueno();
    CajaMensaje caja(IconoQt(mensaje.icono), mensaje.titulo.empty() ? TituloQt() : Qs(mensaje.titulo),
                     Qs(mensaje.texto), QMessageBox::NoButton, dueno);
    if (mensaje.modalSistema)
        caja.setWindowFlag(Qt::WindowStaysOnTopHint);
    DejaSitioAlTitulo(caja);
    const auto botones = BotonesQt(mensaje.botones);
    std::vector<QPushButton *> pulsables;
    for (const auto &[estandar, boton] : botones) {
        pulsables.push_back(caja.addButton(estandar));
        pulsables.back()->setText(Rotulo(boton));
    }
    if (mensaje.temaAyuda) {
        QPushButton *ayuda = caja.addButton(QMessageBox::Help);
        ayuda->setText(QStringLiteral("Ayuda"));
        // Help leaves the message on screen, as its other buttons wait.
        ayuda->disconnect();
        QObject::connect(ayuda, &QPushButton::clicked, &caja,
                         [&caja, tema = mensaje.temaAyuda] { MuestraAyuda(tema, &caja); });
    }
    const std::size_t porDefecto = static_cast<std::size_t>(mensaje.botonPorDefecto - 1);
    caja.setDefaultButton(pulsables[porDefecto < pulsables.size() ? porDefecto : 0]);
    modales_.Ejecuta(caja, dueno);
    for (std::size_t i = 0; i < pulsables.size(); ++i)
        if (caja.clickedButton() == pulsables[i])
            return botones[i].second;
    // Closed without a button: the rightmost answer, the one that declines.
    return botones.back().second;
}

bool DialogosQt::PideTexto(const std::string &pregunta, const std::string &titulo, std::string &texto)
{
    QWidget *dueno = modales_.Dueno();
    QInputDialog caja(dueno);
    caja.setWindowTitle(titulo.empty() ? TituloQt() : Qs(titulo));
    caja.setLabelText(Qs(pregunta));
    caja.setOkButtonText(QStringLiteral("Aceptar"));
    caja.setCancelButtonText(QStringLiteral("Cancelar"));
    if (modales_.Ejecuta(caja, dueno) != QDialog::Accepted)
        return false;
    texto = caja.textValue().toStdString();
    return true;
}

} // namespace telvimar
