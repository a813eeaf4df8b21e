/*
 * Edits the connection record held in ctx.ConexionEdicion through a dialog whose boxes write into
 * that record as they change or as they are left. Combos, the period bar and the phone box write
 * straight through signal handlers, while the five free-text boxes are checked by DejaCampo when
 * they lose focus, when Enter is pressed or when Aceptar runs. A refused entry shows a warning,
 * puts the record's value back in the box and returns the focus there. Aceptar saves the record;
 * Cancelar restores the copy taken at construction. ServiciosConexionComunes supplies the
 * calendar, file chooser, viewer and editor, and PropiedadesConexion runs the whole dialog over a
 * caller's record.
 */
#include "ui/frmConexion.h"

#include "config/configuracion.h"
#include "control/contexto.h"
#include "metering/tarifas.h"
#include "records/archivo_llamadas.h"
#include "records/ruta_llamadas.h"
#include "ui/cursor_espera.h"
#include "ui/dialogos_comunes.h"
#include "ui/flechas_numero.h"
#include "ui/frmCal.h"
#include "ui/frmLog.h"
#include "ui/imagenes.h"
#include "ui/modales.h"
#include "ui/textos_qt.h"
#include "ui/ventanas.h"
#include "util/formato.h"
#include "util/telefono.h"
#include "util/textos.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>

#include <chrono>
#include <cmath>
#include <limits>

namespace telvimar {

namespace {

constexpr int kTextoTipo = 5038;
constexpr int kTextoPeriodo = 5100;
constexpr std::string_view kMascaraEnteros = "###,###0";

// Right-aligned by default; every box selects its whole text through SeleccionaTodo.
QLineEdit *NuevaCaja(QWidget *padre, const char *nombre, Qt::Alignment alineacion = Qt::AlignRight)
{
    auto *caja = new QLineEdit(padre);
    caja->setObjectName(QString::fromLatin1(nombre));
    caja->setAlignment(alineacion | Qt::AlignVCenter);
    SeleccionaTodo(caja);
    return caja;
}

// Ties the label to `companero` so the label's accelerator moves the focus there.
QLabel *Etiqueta(QWidget *padre, int texto, QWidget *companero)
{
    auto *etiqueta = new QLabel(TextoQt(texto), padre);
    etiqueta->setBuddy(companero);
    return etiqueta;
}

// Room in the box for `muestra` whole, besides its frame and margins, but no more than part of
// the screen.
void AnchoParaTexto(QLineEdit *caja, const QString &muestra)
{
    const QFontMetrics medidas = caja->fontMetrics();
    // QLineEdit's size hint is 17 'x' widths plus its frame and margins, so the difference is what
    // the text itself does not take.
    const int margenes = caja->sizeHint().width() - 17 * medidas.horizontalAdvance(QLatin1Char('x'));
    int maximo = QWIDGETSIZE_MAX;
    if (const QScreen *pantalla = caja->screen())
        maximo = pantalla->availableGeometry().width() * 3 / 5;
    caja->setMinimumWidth(std::min(medidas.horizontalAdvance(muestra) + margenes, maximo));
}

// Period and today records are totals: they have no tariff and take the program's title instead of
// their own name.
bool EsTotales(const Conexion &conexion)
{
    return conexion.TipoConexion == TipoPeriodo || conexion.TipoConexion == TipoHoy;
}

} // namespace

frmConexion::frmConexion(Contexto &ctx, ServiciosConexion servicios, QWidget *parent)
    : QDialog(parent), ctx_(ctx), servicios_(std::move(servicios)), copia_(ctx.ConexionEdicion)
{
    setObjectName("frmConexion");
    auto *imgTipoConexion = new QLabel(this);
    imgTipoConexion->setObjectName("imgTipoConexion");
    imgTipoConexion->setPixmap(imagenes::Conexion(copia_.TipoConexion).pixmap(32, 32));
    lblTipoConexion_ = new QLabel(this);
    lblTipoConexion_->setObjectName("lblTipoConexion");

    cboTarifa_ = new QComboBox(this);
    cboTarifa_->setObjectName("cboTarifa");
    lblTarifa_ = Etiqueta(this, 1101, cboTarifa_);
    txtNumeroTelefono_ = NuevaCaja(this, "txtNumeroTelefono", Qt::AlignLeft);
    lblNumeroTelefono_ = Etiqueta(this, 1107, txtNumeroTelefono_);

    fraLog_ = new QGroupBox(this);
    fraLog_->setObjectName("fraLog");
    txtPeriodoInicio_ = NuevaCaja(fraLog_, "txtPeriodoInicio", Qt::AlignHCenter);
    txtPeriodoInicio_->setReadOnly(true);
    imgCalendario_ = new QToolButton(fraLog_);
    imgCalendario_->setObjectName("imgCalendario");
    imgCalendario_->setText(QStringLiteral("…"));
    imgCalendario_->setToolTip(QStringLiteral("Haga clic para modificar la fecha"));
    imgCalendario_->setAccessibleName(QStringLiteral("Calendario"));
    // EligeFecha calls the service without testing it, so this button must stay disabled when the
    // service is missing.
    imgCalendario_->setEnabled(static_cast<bool>(servicios_.EligeFecha));
    txtNumeroPeriodos_ = NuevaCaja(fraLog_, "txtNumeroPeriodos");
    txtNumeroPeriodos_->setReadOnly(true);
    vsNumeroPeriodos_ = BarraDeNumero(txtNumeroPeriodos_, fraLog_);
    vsNumeroPeriodos_->setObjectName("vsNumeroPeriodos");
    cboPeriodoDuracion_ = new QComboBox(fraLog_);
    cboPeriodoDuracion_->setObjectName("cboPeriodoDuracion");
    // Inclusive bound: the combo holds PeriodoDia + 1 items, so each valid PeriodoDuracion is also
    // its item index.
    for (int texto = kTextoPeriodo; texto <= kTextoPeriodo + PeriodoDia; ++texto)
        cboPeriodoDuracion_->addItem(TextoQt(texto));
    txtFicheroLog_ = NuevaCaja(fraLog_, "txtFicheroLog", Qt::AlignLeft);
    txtFicheroLog_->setToolTip(QStringLiteral("Haga doble-clic en el nombre del archivo"));
    cmdFicheroLog_ = new QPushButton(QStringLiteral("..."), fraLog_);
    cmdFicheroLog_->setObjectName("cmdFicheroLog");
    cmdFicheroLog_->setToolTip(QStringLiteral("Para editar el archivo."));
    cmdFicheroLog_->setAccessibleName(QStringLiteral("Examinar..."));
    cmdFicheroLog_->setAutoDefault(false);
    // EligeArchivo calls ElegirArchivo without testing it, so the button must stay disabled when
    // that service is missing.
    cmdFicheroLog_->setEnabled(static_cast<bool>(servicios_.ElegirArchivo));
    auto *log = new QGridLayout(fraLog_);
    log->addWidget(Etiqueta(fraLog_, 1109, txtPeriodoInicio_), 0, 0);
    log->addWidget(txtPeriodoInicio_, 0, 1);
    log->addWidget(imgCalendario_, 0, 2);
    log->addWidget(Etiqueta(fraLog_, 1110, txtNumeroPeriodos_), 1, 0);
    log->addWidget(txtNumeroPeriodos_, 1, 1);
    log->addWidget(vsNumeroPeriodos_, 1, 2);
    log->addWidget(Etiqueta(fraLog_, 1111, cboPeriodoDuracion_), 2, 0);
    log->addWidget(cboPeriodoDuracion_, 2, 1, 1, 2);
    log->addWidget(Etiqueta(fraLog_, 1102, txtFicheroLog_), 3, 0, 1, 3);
    auto *archivo = new QHBoxLayout;
    archivo->addWidget(txtFicheroLog_, 1);
    archivo->addWidget(cmdFicheroLog_);
    log->addLayout(archivo, 4, 0, 1, 3);
    log->setColumnStretch(1, 1);

    auto *fraGastos = new QGroupBox(this);
    fraGastos->setObjectName("fraGastos");
    txtUltimaConexion_ = NuevaCaja(fraGastos, "txtUltimaConexion");
    txtTiempoAcumulado_ = NuevaCaja(fraGastos, "txtTiempoAcumulado");
    txtNumeroLlamadas_ = NuevaCaja(fraGastos, "txtNumeroLlamadas");
    txtGasto_ = NuevaCaja(fraGastos, "txtGasto");
    auto *gastos = new QGridLayout(fraGastos);
    int fila = 0;
    for (auto [texto, caja] : {std::pair{1103, txtUltimaConexion_}, std::pair{1104, txtTiempoAcumulado_},
                               std::pair{1105, txtNumeroLlamadas_}, std::pair{1106, txtGasto_}}) {
        gastos->addWidget(Etiqueta(fraGastos, texto, caja), fila, 0);
        gastos->addWidget(caja, fila++, 1);
    }
    gastos->setColumnStretch(1, 1);

    cmdPropiedadesATR_ = new QPushButton(TextoQt(1108), this);
    cmdPropiedadesATR_->setObjectName("cmdPorpiedadesATR");
    cmdPropiedadesATR_->setAutoDefault(false);
    cmdAceptar_ = new QPushButton(TextoQt(230), this);
    cmdAceptar_->setObjectName("cmdAceptar");
    cmdAceptar_->setAutoDefault(false);
    auto *cmdCancelar = new QPushButton(TextoQt(231), this);
    cmdCancelar->setObjectName("cmdCancelar");
    cmdCancelar->setAutoDefault(false);
    // Leaving the dialog does not first check the field being left.
    cmdCancelar->setFocusPolicy(Qt::NoFocus);

    auto *cabecera = new QHBoxLayout;
    cabecera->addWidget(imgTipoConexion);
    cabecera->addWidget(lblTipoConexion_, 1);
    auto *datos = new QGridLayout;
    datos->addWidget(lblTarifa_, 0, 0);
    datos->addWidget(cboTarifa_, 0, 1);
    datos->addWidget(lblNumeroTelefono_, 1, 0);
    datos->addWidget(txtNumeroTelefono_, 1, 1);
    datos->setColumnStretch(1, 1);
    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cmdAceptar_);
    botones->addWidget(cmdCancelar);
    auto *todo = new QVBoxLayout(this);
    todo->addLayout(cabecera);
    todo->addLayout(datos);
    todo->addWidget(fraLog_);
    todo->addWidget(fraGastos);
    todo->addStretch(1);
    todo->addWidget(cmdPropiedadesATR_, 0, Qt::AlignRight);
    todo->addLayout(botones);

    // Runs before the connections below, so filling the combos and the scroll bar does not write
    // into the record. For example, a NumeroPeriodos of 0 is shown clamped to 1 on the bar, but
    // the record keeps 0.
    Carga();

    // These boxes are checked only when left; the others write on every change.
    for (QLineEdit *caja : {txtUltimaConexion_, txtTiempoAcumulado_, txtNumeroLlamadas_, txtGasto_, txtFicheroLog_})
        caja->installEventFilter(this);
    connect(cboTarifa_, &QComboBox::currentTextChanged, this,
            [this](const QString &tarifa) { ctx_.ConexionEdicion.NombreTarifa = tarifa.toStdString(); });
    connect(txtNumeroTelefono_, &QLineEdit::textEdited, this,
            [this](const QString &numero) { ctx_.ConexionEdicion.NumeroTelefono = numero.toStdString(); });
    connect(vsNumeroPeriodos_, &QScrollBar::valueChanged, this,
            [this](int valor) { ctx_.ConexionEdicion.NumeroPeriodos = static_cast<std::int16_t>(valor); });
    connect(cboPeriodoDuracion_, &QComboBox::currentIndexChanged, this,
            [this](int periodo) { ctx_.ConexionEdicion.PeriodoDuracion = static_cast<std::uint8_t>(periodo); });
    connect(imgCalendario_, &QToolButton::clicked, this, &frmConexion::EligeFecha);
    connect(cmdFicheroLog_, &QPushButton::clicked, this, &frmConexion::EligeArchivo);
    connect(cmdPropiedadesATR_, &QPushButton::clicked, this, [this] {
        if (servicios_.PropiedadesATR)
            servicios_.PropiedadesATR(this, ctx_.ConexionEdicion.Nombre);
    });
    connect(cmdAceptar_, &QPushButton::clicked, this, &frmConexion::accept);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmConexion::reject);
}

void frmConexion::Carga()
{
    const Conexion &c = ctx_.ConexionEdicion;
    const bool totales = EsTotales(c);
    lblTipoConexion_->setText(TextoQt(kTextoTipo + c.TipoConexion));
    setWindowTitle(totales ? Qs(std::string(kTitulo)) : Qs(c.Nombre));
    lblTarifa_->setVisible(!totales);
    cboTarifa_->setVisible(!totales);
    if (!totales) {
        // Reading the tariff list can be slow, so the busy pointer stays only for this block.
        const CursorEspera espera;
        for (const std::string &tarifa : ListaTarifas(ctx_))
            cboTarifa_->addItem(Qs(tarifa));
        // A tariff no longer in the list stays the record's until the user picks another one.
        const int fila = BuscaTextoExacto(cboTarifa_, Qs(c.NombreTarifa));
        const std::string tarifa = c.NombreTarifa;
        // A row of -1 clears the selection that the first addItem made.
        cboTarifa_->setCurrentIndex(fila);
        // No handler is connected yet, so the name is written here: a row found keeps the combo's
        // text, and no row keeps the record's old name.
        ctx_.ConexionEdicion.NombreTarifa = fila >= 0 ? cboTarifa_->currentText().toStdString() : tarifa;
    }
    txtNumeroTelefono_->setText(Qs(c.NumeroTelefono));
    lblNumeroTelefono_->setVisible(c.TipoConexion == TipoVoz);
    txtNumeroTelefono_->setVisible(c.TipoConexion == TipoVoz);
    // "Hoy" has neither a call file nor a period of its own.
    fraLog_->setVisible(c.TipoConexion != TipoHoy);
    txtPeriodoInicio_->setText(Qs(FechaCorta(c.PeriodoInicio, ctx_.Regional)));
    // The bar takes only 1 to 999, while the text shows the stored number unclamped.
    vsNumeroPeriodos_->setValue(std::clamp<int>(c.NumeroPeriodos, 1, 999));
    txtNumeroPeriodos_->setText(Qs(FormatoNumero(c.NumeroPeriodos, "#0", ctx_.Regional)));
    // An out-of-range duration shows no item rather than a wrong one.
    cboPeriodoDuracion_->setCurrentIndex(c.PeriodoDuracion <= PeriodoDia ? c.PeriodoDuracion : -1);
    txtFicheroLog_->setText(Qs(c.FicheroLog));
    txtUltimaConexion_->setText(Qs(FechaHoraGeneral(c.UltimaConexion, ctx_.Regional)));
    MuestraTotales();
    // Any date and time is as wide as one with wide digits in every place.
    using namespace std::chrono;
    const FechaHora ancha = local_days{year{2008} / 12 / 28} + hours{20} + minutes{58} + seconds{58};
    AnchoParaTexto(txtUltimaConexion_, Qs(FechaHoraGeneral(ancha, ctx_.Regional)));
    AnchoParaTexto(txtFicheroLog_, txtFicheroLog_->text());
    cmdPropiedadesATR_->setVisible(c.TipoConexion == TipoRAS);
    cmdPropiedadesATR_->setEnabled(static_cast<bool>(servicios_.PropiedadesATR));
}

void frmConexion::MuestraTotales()
{
    MuestraTiempo();
    MuestraLlamadas();
    MuestraGasto();
}

void frmConexion::MuestraTiempo()
{
    txtTiempoAcumulado_->setText(Qs(FormatoDuracion(ctx_.ConexionEdicion.TiempoAcumulado)));
}

void frmConexion::MuestraLlamadas()
{
    txtNumeroLlamadas_->setText(Qs(FormatoNumero(ctx_.ConexionEdicion.NumeroLlamadas, kMascaraEnteros, ctx_.Regional)));
}

void frmConexion::MuestraGasto()
{
    // The decimals come from the setting; the same mask is used again when DejaGasto rounds a
    // typed amount.
    const std::string mascara = std::string(kMascaraEnteros) + ctx_.Configuracion.MascaraDecimales;
    txtGasto_->setText(Qs(FormatoNumero(ctx_.ConexionEdicion.Gasto, mascara, ctx_.Regional)));
}

QLineEdit *frmConexion::Caja(const char *nombre) const { return findChild<QLineEdit *>(QString::fromLatin1(nombre)); }

// Always returns false, so callers write `valid || Rechaza(...)`. The rejected text follows the
// message after a colon.
bool frmConexion::Rechaza(QLineEdit *caja, int texto, const QString &rechazado)
{
    std::string mensaje = CargaTexto(texto);
    if (!rechazado.isEmpty())
        mensaje += ":" + rechazado.toStdString();
    Avisa(ctx_.Dialogos, std::move(mensaje), Icono::Aviso);
    caja->setFocus();
    return false;
}

bool frmConexion::DejaUltimaConexion()
{
    const QString texto = txtUltimaConexion_->text().trimmed();
    bool aceptado = true;
    // An empty box keeps the last connection as it was and is accepted.
    if (!texto.isEmpty()) {
        if (const auto momento = LeeFechaHora(texto.toStdString(), ctx_.Regional))
            ctx_.ConexionEdicion.UltimaConexion = *momento;
        else
            aceptado = Rechaza(txtUltimaConexion_, 5006, texto);
    }
    // Runs on success and on refusal alike, so a refused text is replaced by the stored date in
    // the regional format.
    txtUltimaConexion_->setText(Qs(FechaHoraGeneral(ctx_.ConexionEdicion.UltimaConexion, ctx_.Regional)));
    return aceptado;
}

bool frmConexion::DejaTiempoAcumulado()
{
    QString texto = txtTiempoAcumulado_->text().trimmed();
    // An empty box means zero time.
    if (texto.isEmpty())
        texto = QStringLiteral("00:00:00");
    const bool aceptado = EsDuracionValida(texto.toStdString()) || Rechaza(txtTiempoAcumulado_, 5008);
    if (aceptado)
        ctx_.ConexionEdicion.TiempoAcumulado = SegundosDeDuracion(texto.toStdString());
    MuestraTiempo();
    return aceptado;
}

bool frmConexion::DejaNumeroLlamadas()
{
    QString texto = txtNumeroLlamadas_->text().trimmed();
    if (texto.isEmpty())
        texto = QStringLiteral("0");
    const auto numero = LeeNumero(texto.toStdString(), ctx_.Regional);
    // The range is checked after rounding. For example, "32767.4" rounds to 32767 and is accepted,
    // while "32767.6" rounds to 32768 and is refused; negative counts down to -32768 pass.
    const bool cabe = numero && std::round(*numero) >= std::numeric_limits<std::int16_t>::min() &&
                      std::round(*numero) <= std::numeric_limits<std::int16_t>::max();
    const bool aceptado = cabe || Rechaza(txtNumeroLlamadas_, 5007);
    if (aceptado)
        ctx_.ConexionEdicion.NumeroLlamadas = static_cast<std::int16_t>(std::lround(*numero));
    MuestraLlamadas();
    return aceptado;
}

bool frmConexion::DejaGasto()
{
    // The amount as shown is rounded: left untouched, the stored one keeps its decimals.
    const QString mostrado = txtGasto_->text();
    MuestraGasto();
    if (mostrado == txtGasto_->text())
        return true;
    // The typed text goes back in the box, since MuestraGasto above only served the comparison.
    txtGasto_->setText(mostrado);
    QString texto = mostrado.trimmed();
    if (texto.isEmpty())
        texto = QStringLiteral("0");
    const auto importe = LeeNumeroTecleado(texto.toStdString(), ctx_.Regional);
    // The amount must fit a float in magnitude before it is rounded to the configured decimals.
    const bool cabe = importe && std::abs(*importe) <= std::numeric_limits<float>::max();
    const bool aceptado = cabe || Rechaza(txtGasto_, 5007);
    if (aceptado)
        ctx_.ConexionEdicion.Gasto = RedondeaDinero(*importe, ctx_.Configuracion.MascaraDecimales);
    MuestraGasto();
    return aceptado;
}

bool frmConexion::DejaFicheroLog()
{
    const std::string ruta = txtFicheroLog_->text().trimmed().toStdString();
    // Emptying the box leaves the call file as it was.
    bool aceptado = true;
    // A path equal to the stored one is not checked again.
    if (!ruta.empty() && ruta != ctx_.ConexionEdicion.FicheroLog) {
        if (const std::string motivo = MotivoRutaLlamadasNoValida(ruta); motivo.empty()) {
            ctx_.ConexionEdicion.FicheroLog = ruta;
        } else {
            Avisa(ctx_.Dialogos, motivo, Icono::Aviso);
            txtFicheroLog_->setFocus();
            aceptado = false;
        }
    }
    txtFicheroLog_->setText(Qs(ctx_.ConexionEdicion.FicheroLog));
    return aceptado;
}

bool frmConexion::DejaCampo(QObject *campo)
{
    // After accept or reject has begun, the focus leaving a box must not write into the record.
    if (cerrando_)
        return true;
    // Stops re-entry while a warning from another field's check is up; the focus changes it causes
    // then count as refused.
    if (ocupado_)
        return false;
    ocupado_ = true;
    bool aceptado = true;
    if (campo == txtUltimaConexion_)
        aceptado = DejaUltimaConexion();
    else if (campo == txtTiempoAcumulado_)
        aceptado = DejaTiempoAcumulado();
    else if (campo == txtNumeroLlamadas_)
        aceptado = DejaNumeroLlamadas();
    else if (campo == txtGasto_)
        aceptado = DejaGasto();
    else if (campo == txtFicheroLog_)
        aceptado = DejaFicheroLog();
    ocupado_ = false;
    return aceptado;
}

void frmConexion::EligeFecha()
{
    // Moving the focus first makes the box being left go through its check via the event filter.
    txtPeriodoInicio_->setFocus();
    if (const auto fecha = servicios_.EligeFecha(this, ctx_.ConexionEdicion.PeriodoInicio))
        ctx_.ConexionEdicion.PeriodoInicio = *fecha;
    txtPeriodoInicio_->setText(Qs(FechaCorta(ctx_.ConexionEdicion.PeriodoInicio, ctx_.Regional)));
}

void frmConexion::EligeArchivo()
{
    txtFicheroLog_->setFocus();
    const QString actual = txtFicheroLog_->text().trimmed();
    const std::string ruta = servicios_.ElegirArchivo(this, actual.toStdString());
    if (ruta.empty())
        return;
    // Choosing the path that is already in the box opens it in the editor instead of changing the
    // record.
    if (Qs(ruta) == actual) {
        ctx_.ConexionEdicion.FicheroLog = ruta;
        if (servicios_.EditaArchivo)
            servicios_.EditaArchivo(ruta);
        return;
    }
    txtFicheroLog_->setText(Qs(ruta));
    // A new path goes through the same check as typing it, so an invalid choice is refused and the
    // stored path comes back.
    DejaCampo(txtFicheroLog_);
}

void frmConexion::VerArchivo()
{
    // Checking first means the viewer opens the stored, valid path and not text that has not been
    // checked.
    if (!DejaCampo(txtFicheroLog_) || !servicios_.VerArchivo)
        return;
    // The totals go into the copy only: they are saved with Aceptar.
    if (const auto totales = servicios_.VerArchivo(this, ctx_.ConexionEdicion.FicheroLog)) {
        TomaTotales(*totales, ctx_.ConexionEdicion);
        MuestraTotales();
    }
}

void frmConexion::accept()
{
    // The boxes are checked in this order; the first refusal stops Aceptar with the focus left in
    // that box.
    for (QObject *campo : std::initializer_list<QObject *>{txtUltimaConexion_, txtTiempoAcumulado_,
                                                           txtNumeroLlamadas_, txtGasto_, txtFicheroLog_})
        if (!DejaCampo(campo))
            return;
    // A record deleted meanwhile is not written again; the dialog closes all the same.
    GuardarConexion(ctx_, ctx_.ConexionEdicion);
    // Set only after saving, so the focus changes during closing check nothing.
    cerrando_ = true;
    QDialog::accept();
}

void frmConexion::reject()
{
    // Must come before the copy is restored; otherwise the FocusOut caused by closing would write
    // the typed text into the restored record.
    cerrando_ = true;
    ctx_.ConexionEdicion = copia_;
    QDialog::reject();
}

bool frmConexion::eventFilter(QObject *objeto, QEvent *evento)
{
    switch (evento->type()) {
    case QEvent::FocusOut:
        // Not while a message of the field itself takes the focus.
        if (QApplication::activeModalWidget() == this || !isVisible())
            DejaCampo(objeto);
        break;
    case QEvent::MouseButtonDblClick:
        if (objeto == txtFicheroLog_) {
            VerArchivo();
            // The double-click is consumed so the box does not also select a word.
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (objeto == txtGasto_) {
            const QString tecla = static_cast<QKeyEvent *>(evento)->text();
            const QChar separador = QChar::fromLatin1(ctx_.Configuracion.SeparadorDecimal);
            // A single printable key that is neither a digit nor the configured decimal separator
            // is refused with a beep, for example a letter or '-'. Keys with no printable text,
            // such as Backspace, pass.
            if (tecla.size() == 1 && !tecla[0].isDigit() && tecla[0] != separador && tecla[0].isPrint()) {
                QApplication::beep();
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(objeto, evento);
}

void frmConexion::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        // The field is checked here rather than by the focus leaving it: its message puts the
        // record's value back in the box, and Aceptar would then find nothing wrong.
        if (!DejaCampo(focusWidget()))
            return;
        // The field was already checked above, so the FocusOut that this focus change causes
        // accepts it again without a new warning.
        cmdAceptar_->setFocus();
        accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

ServiciosConexion ServiciosConexionComunes(Contexto &ctx, DialogosComunes &comunes, Modales *modales)
{
    ServiciosConexion servicios;
    // The lambdas hold `ctx` and `comunes` by reference, so both must outlive the returned
    // services.
    servicios.EligeFecha = [&ctx](QWidget *dueno, Fecha inicial) -> std::optional<Fecha> {
        // The picker works on a date and time; flooring to days drops the time part.
        // PropiedadesATR is left empty here, so its button stays disabled.
        return std::chrono::floor<std::chrono::days>(frmCal::PideFecha(ctx.Reloj, dueno, FechaHora{inicial}));
    };
    servicios.ElegirArchivo = [&comunes](QWidget *dueno, const std::string &ruta) {
        return ElegirArchivo(comunes, dueno, ruta);
    };
    servicios.VerArchivo = [&ctx, &comunes, modales](QWidget *dueno, const std::string &ruta) {
        return AbreVisorLlamadas(ctx, comunes, ruta, dueno, modales);
    };
    servicios.EditaArchivo = [&ctx](const std::string &ruta) {
        EditarArchivo(ctx.Dialogos, ruta, ctx.Configuracion.Editor);
    };
    return servicios;
}

bool PropiedadesConexion(Contexto &ctx, const ServiciosConexion &servicios, Conexion &registro, QWidget *dueno,
                         Modales *modales)
{
    ctx.ConexionEdicion = registro;
    // The busy pointer covers only building the dialog, where Carga reads the tariff list, and is
    // released before the dialog is shown.
    std::optional<CursorEspera> espera(std::in_place);
    frmConexion dialogo(ctx, servicios, dueno);
    espera.reset();
    const bool aceptado = AbreModal(modales, dialogo, dueno) == QDialog::Accepted;
    // On Cancelar the context holds copia_, the record as it was loaded, so `registro` comes back
    // unchanged in value.
    registro = ctx.ConexionEdicion;
    return aceptado;
}

} // namespace telvimar
