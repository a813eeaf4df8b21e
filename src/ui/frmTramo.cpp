/*
 * Edits one tariff band held as a semicolon-separated string: start and end in seconds, initial
 * steps, cycle, background colour and digit colour. The constructor builds the form and loads
 * kTramoPorDefecto. A caller may then load its own band with PonStrTramo, narrow the hour boxes
 * with Restringe or LimitaInicio, and run the dialog. Colours change through the clock sample: a
 * left double-click picks the digit colour, and a right click opens a menu offering both colours.
 * Acepta validates the form and rebuilds strTramo_, while reject empties it, so after the dialog
 * closes strTramo() holds either the new band or "".
 */
#include "ui/frmTramo.h"

#include "config/valores.h"
#include "control/contexto.h"
#include "metering/tarifas.h"
#include "metering/tramos.h"
#include "ui/cajas.h"
#include "ui/colores.h"
#include "ui/dialogos_comunes.h"
#include "ui/ventanas.h"
#include "util/cadenas.h"
#include "util/textos.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace telvimar {

namespace {

// Equals the 0x00FF00 that digitos_ starts with in the header. It is used when a band string has
// no digit-colour field.
constexpr std::uint32_t kDigitosPorDefecto = 65280;

// Reads colour field `n`. A missing or empty field gives `siFalta`, and a field that LeeEntero
// cannot read gives 0.
std::uint32_t CampoColor(std::string_view tramo, int n, std::uint32_t siFalta)
{
    const std::string campo = Campo(tramo, n, ";");
    if (campo.empty())
        return siFalta;
    std::uint32_t color = 0;
    return LeeEntero(campo, color) ? color : 0;
}

// An hour box and a minute box inside a frame.
QGroupBox *MarcoHora(const QString &titulo, const char *nombre, CajaNumero *(&cajas)[2], QWidget *padre)
{
    auto *marco = new QGroupBox(titulo, padre);
    // A box named "txtInicio" gets the frame "fraInicio", and its boxes are named "txtInicio0"
    // (hour) and "txtInicio1" (minute).
    marco->setObjectName(QString::fromLatin1(nombre).replace(QStringLiteral("txt"), QStringLiteral("fra")));
    auto *fila = new QGridLayout(marco);
    const char *rotulos[] = {"Hora:", "Minuto:"};
    // The hour goes up to 24 so that a band can end at the end of the day. Minutes run from 0 to
    // 59.
    const int maximos[] = {24, 59};
    for (int i = 0; i < 2; ++i) {
        cajas[i] = new CajaNumero(2, marco);
        cajas[i]->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(nombre)).arg(i));
        cajas[i]->setRange(0, maximos[i]);
        cajas[i]->AdmiteCifras();
        SeleccionaTodo(cajas[i]);
        auto *rotulo = new QLabel(QString::fromUtf8(rotulos[i]), marco);
        rotulo->setBuddy(cajas[i]);
        fila->addWidget(rotulo, i, 0);
        fila->addWidget(cajas[i], i, 1);
    }
    return marco;
}

// Splits seconds into hour and minute, dropping any leftover seconds. For example, 5430 shows as 1
// and 30.
void PonHora(CajaNumero *const (&cajas)[2], std::int32_t segundos)
{
    cajas[0]->setValue(segundos / 3600);
    cajas[1]->setValue(segundos % 3600 / 60);
}

// The inverse of PonHora. The result is always a whole number of minutes, so 1 and 30 give 5400.
std::int32_t SegundosDe(CajaNumero *const (&cajas)[2])
{
    return cajas[0]->value() * 3600 + cajas[1]->value() * 60;
}

} // namespace

frmTramo::frmTramo(Contexto &ctx, DialogosComunes &comunes, QWidget *parent)
    : QDialog(parent), ctx_(ctx), comunes_(comunes)
{
    setObjectName(QStringLiteral("frmTramo"));
    setWindowTitle(QStringLiteral("Tramo de Tarifa"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *lblPasos = new QLabel(QStringLiteral("Pasos Iniciales:"), this);
    lblPasos->setObjectName(QStringLiteral("lblPasosIniciales"));
    txtPasosIniciales_ = new CajaNumero(1, this);
    txtPasosIniciales_->setObjectName(QStringLiteral("txtPasosIniciales"));
    txtPasosIniciales_->setRange(0, 32767);
    lblPasos->setBuddy(txtPasosIniciales_);

    auto *lblCiclo = new QLabel(QStringLiteral("Duración del Ciclo:"), this);
    lblCiclo->setObjectName(QStringLiteral("lblDuracionCiclo"));
    txtDuracionCiclo_ = new QLineEdit(this);
    txtDuracionCiclo_->setObjectName(QStringLiteral("txtDuracionCiclo"));
    txtDuracionCiclo_->setAlignment(Qt::AlignRight);
    // Typing is limited by SoloCifras under the regional settings. Acepta still re-reads the text
    // as a whole number.
    SoloCifras(txtDuracionCiclo_, ctx_.Regional);
    SeleccionaTodo(txtDuracionCiclo_);
    lblCiclo->setBuddy(txtDuracionCiclo_);

    auto *Label4 = new QLabel(QStringLiteral("Color de Dígitos:"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    lblReloj_ = new QLabel(QStringLiteral("00:00:00"), this);
    lblReloj_->setObjectName(QStringLiteral("lblReloj"));
    lblReloj_->setAlignment(Qt::AlignCenter);
    lblReloj_->setAutoFillBackground(true);
    lblReloj_->setFrameShape(QFrame::Panel);
    lblReloj_->setFrameShadow(QFrame::Sunken);
    lblReloj_->setToolTip(QStringLiteral("Doble clic: color de los dígitos; botón derecho: elegir el color"));
    QFont letraReloj = lblReloj_->font();
    letraReloj.setStyleHint(QFont::Monospace);
    letraReloj.setFamily(QStringLiteral("Monospace"));
    letraReloj.setBold(true);
    letraReloj.setPointSizeF(letraReloj.pointSizeF() * 1.6);
    lblReloj_->setFont(letraReloj);
    lblReloj_->setMinimumHeight(QFontMetrics(letraReloj).height() + 8);
    // Lets eventFilter catch clicks on the sample before the label handles them.
    lblReloj_->installEventFilter(this);

    mnuColor_ = new QMenu(this);
    mnuColor_->setObjectName(QStringLiteral("mnuColor"));
    QAction *digitos = mnuColor_->addAction(QStringLiteral("Color de los &Dígitos"), this, [this] { EligeColor(true); });
    digitos->setObjectName(QStringLiteral("mnuColorDigitos"));
    mnuColor_->setDefaultAction(digitos);
    mnuColor_->addAction(QStringLiteral("Color de &Fondo"), this, [this] { EligeColor(false); })
        ->setObjectName(QStringLiteral("mnuColorFondo"));

    auto *cmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdAceptar->setDefault(true);
    auto *cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdAyuda_ = new QPushButton(QStringLiteral("Ayuda"), this);
    cmdAyuda_->setObjectName(QStringLiteral("cmdAyuda"));
    // Stays disabled until PonAyuda supplies a handler.
    cmdAyuda_->setEnabled(false);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmTramo::Acepta);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmTramo::reject);
    connect(cmdAyuda_, &QPushButton::clicked, this, [this] {
        if (ayuda_)
            ayuda_(kContextoAyuda, this);
    });

    auto *datos = new QGridLayout;
    datos->addWidget(lblPasos, 0, 0);
    datos->addWidget(txtPasosIniciales_, 0, 1);
    datos->addWidget(lblCiclo, 1, 0);
    datos->addWidget(txtDuracionCiclo_, 1, 1);
    auto *horas = new QHBoxLayout;
    horas->addWidget(MarcoHora(QStringLiteral("Inicio"), "txtInicio", txtInicio_, this));
    horas->addWidget(MarcoHora(QStringLiteral("Final"), "txtFinal", txtFinal_, this));
    auto *muestra = new QHBoxLayout;
    muestra->addWidget(Label4);
    muestra->addWidget(lblReloj_, 1);

    auto *izquierda = new QVBoxLayout;
    izquierda->addLayout(datos);
    izquierda->addLayout(horas);
    izquierda->addLayout(muestra);
    auto *botones = new QVBoxLayout;
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdCancelar);
    botones->addSpacing(8);
    botones->addWidget(cmdAyuda_);
    botones->addStretch();
    auto *todo = new QHBoxLayout(this);
    todo->addLayout(izquierda, 1);
    todo->addLayout(botones);
    todo->setSizeConstraint(QLayout::SetFixedSize);

    // Loading a default band means every field has a value even when the caller never calls
    // PonStrTramo.
    PonStrTramo(kTramoPorDefecto);
}

void frmTramo::PonStrTramo(std::string_view tramo)
{
    // This text stays in place until Acepta replaces it or reject empties it.
    strTramo_ = std::string(tramo);
    const Tramo t = strATramo(tramo);
    PonHora(txtInicio_, t.Inicio);
    PonHora(txtFinal_, t.Final);
    txtPasosIniciales_->setValue(t.PasosIniciales);
    // The cycle is shown as the raw text of field 4, not parsed, so whatever the band held appears
    // verbatim.
    txtDuracionCiclo_->setText(QString::fromStdString(Campo(tramo, 4, ";")));
    fondo_ = CampoColor(tramo, 5, 0);
    digitos_ = CampoColor(tramo, 6, kDigitosPorDefecto);
    PintaMuestra();
}

void frmTramo::Restringe(std::string_view anterior, std::string_view siguiente)
{
    // Sets only the hour boxes; the minute boxes keep their ranges. For example, with an earlier
    // band starting at 28800 (8 h) and a later one from 36000 to 43200 (10 h to 12 h), the start
    // hour runs from 8 to 10 and shows 10. The end hour runs from 8 to 12 and shows 12.
    const Tramo s = strATramo(anterior);
    const bool hayN = !siguiente.empty();
    const Tramo n = strATramo(siguiente);
    const int desde = s.Inicio / 3600;
    // With no later band, both limits are 24 and both boxes show 24.
    const int hastaInicio = hayN ? n.Inicio / 3600 : 24;
    const int hastaFinal = hayN ? n.Final / 3600 : 24;
    txtInicio_[0]->setRange(desde, hastaInicio);
    txtInicio_[0]->setValue(hastaInicio);
    txtFinal_[0]->setRange(desde, hastaFinal);
    txtFinal_[0]->setValue(hastaFinal);
}

void frmTramo::LimitaInicio(int horaMaxima, int minutoMaximo)
{
    // The lower bound is reset to 0 as well.
    txtInicio_[0]->setRange(0, horaMaxima);
    txtInicio_[1]->setRange(0, minutoMaximo);
}

void frmTramo::PonAyuda(std::function<void(int, QWidget *)> ayuda)
{
    ayuda_ = std::move(ayuda);
    cmdAyuda_->setEnabled(static_cast<bool>(ayuda_));
}

void frmTramo::PintaMuestra()
{
    QPalette paleta = lblReloj_->palette();
    // ColorQt turns the stored 0x00BBGGRR values into Qt colours.
    paleta.setColor(QPalette::Window, ColorQt(fondo_));
    paleta.setColor(QPalette::WindowText, ColorQt(digitos_));
    lblReloj_->setPalette(paleta);
}

void frmTramo::EligeColor(bool digitos)
{
    // ElegirColor works on the member itself, and the sample is repainted only when it reports a
    // change.
    if (ElegirColor(ctx_, comunes_, this, digitos ? digitos_ : fondo_))
        PintaMuestra();
}

bool frmTramo::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == lblReloj_) {
        // A left double-click is consumed here, so the label never sees it.
        if (evento->type() == QEvent::MouseButtonDblClick &&
            static_cast<QMouseEvent *>(evento)->button() == Qt::LeftButton) {
            EligeColor(true);
            return true;
        }
        if (evento->type() == QEvent::MouseButtonRelease) {
            const auto *raton = static_cast<QMouseEvent *>(evento);
            // A Shift+right click is not consumed here and passes on to QDialog's filter.
            if (raton->button() == Qt::RightButton && !(raton->modifiers() & Qt::ShiftModifier)) {
                mnuColor_->exec(raton->globalPosition().toPoint());
                return true;
            }
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void frmTramo::Acepta()
{
    // Converts the hour and minute boxes to seconds, checks the pair with CompruebaTramo, then
    // checks the cycle, and only then writes the band. Any failed check returns early, so the
    // dialog stays open.
    const std::int32_t inicio = SegundosDe(txtInicio_);
    const std::int32_t final = SegundosDe(txtFinal_);
    if (!CompruebaTramo(ctx_.Dialogos, inicio, final))
        return;
    // A cycle that is not a whole number would be read back as 0: no further step ever; one
    // below a second cannot be metered.
    const std::string ciclo = txtDuracionCiclo_->text().toStdString();
    std::int32_t ms = 0;
    if (!LeeEntero(ciclo, ms) || !CicloMedible(ms)) {
        Avisa(ctx_.Dialogos, CargaTexto(5007), Icono::Aviso);
        txtDuracionCiclo_->setFocus();
        return;
    }
    // Writes the six fields in the order PonStrTramo reads them. The cycle is kept as its typed
    // text. For example, 08:00 to 10:00 with 1 step, cycle "180000" and colours 0 and 65280 gives
    // "28800;36000;1;180000;0;65280".
    strTramo_ = std::to_string(inicio) + ";" + std::to_string(final) + ";" +
                std::to_string(txtPasosIniciales_->value()) + ";" + ciclo + ";" + std::to_string(fondo_) + ";" +
                std::to_string(digitos_);
    accept();
}

void frmTramo::reject()
{
    // Cancelar, Escape and the window's close button alike.
    strTramo_.clear();
    QDialog::reject();
}

} // namespace telvimar
