/*
 * Builds the new-connection wizard as one dialog whose pages share a picture, two text labels and
 * Back, Next and Cancel buttons, showing or hiding three panels: the kinds, the name data and the
 * call-file data. pagina_ holds the page, 0 to 4; Siguiente and Atras move through it,
 * MuestraPagina draws pages 0 to 2 and MuestraLog page 3 after checking the name, and Finaliza
 * builds the Conexion record from the boxes and hands it to CreaConexionNueva. tipo_ holds the
 * chosen kind and decides which fields page 2 shows.
 */
#include "ui/frmAsistente.h"

#include "config/configuracion.h"
#include "control/contexto.h"
#include "dialup/monitorras.h"
#include "metering/tarifas.h"
#include "records/alta_conexion.h"
#include "records/conexiones.h"
#include "ui/cursor_espera.h"
#include "ui/dialogos_comunes.h"
#include "ui/flechas_numero.h"
#include "ui/frmCal.h"
#include "ui/imagenes.h"
#include "ui/modales.h"
#include "ui/textos_qt.h"
#include "ui/ventanas.h"
#include "util/formato.h"
#include "util/textos.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>

namespace telvimar {

namespace {

// Page 0 is the welcome page; the last page's number is set only when a connection is created.
constexpr int kPaginaTipo = 1;
constexpr int kPaginaDatos = 2;
constexpr int kPaginaLog = 3;
constexpr int kPaginaFin = 4;
constexpr int kPeriodosPropuestos = 2;
constexpr int kTextoPeriodo = 5100;
// The tariff proposed for a dial-up connection when the list has one by exactly this name.
const QString kTarifaPropuesta = QStringLiteral("Infovía");

} // namespace

frmAsistente::frmAsistente(Contexto &ctx, MonitorRAS &monitor, ServiciosAsistente servicios,
                           const std::string &seleccionaATR, QWidget *parent)
    : QDialog(parent), ctx_(ctx), monitor_(monitor), servicios_(std::move(servicios)), tipo_(TipoRAS)
{
    setObjectName("frmAsistente");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // Tall enough for the last page's text and boxes in today's desktop fonts.
    setFixedSize(Pixeles(6960), Pixeles(5300));
    CreaControles();

    // Without dial-up networking the dial-up kind is disabled and the voice kind chosen; with it,
    // the dial-up kind is chosen and, when an entry was asked for, the list is filled at once to
    // select it.
    if (!monitor_.HayATR()) {
        optTipoConexion_[TipoRAS]->setEnabled(false);
        imgTipoConexion_[TipoRAS]->setEnabled(false);
        EligeTipo(TipoVoz);
    } else {
        EligeTipo(TipoRAS);
        if (!seleccionaATR.empty())
            LlenaEntradas(QString::fromStdString(seleccionaATR));
    }
    // The BBS kind depends on the port being readable, and its tool tip gives the reason when it
    // is not.
    optTipoConexion_[TipoBBS]->setEnabled(ctx_.PuertoLegible);
    imgTipoConexion_[TipoBBS]->setEnabled(ctx_.PuertoLegible);
    optTipoConexion_[TipoBBS]->setToolTip(QString::fromStdString(ctx_.MotivoPuertoIlegible));
    imgTipoConexion_[TipoBBS]->setToolTip(QString::fromStdString(ctx_.MotivoPuertoIlegible));

    for (const std::string &tarifa : ListaTarifas(ctx_))
        cboTarifa_->addItem(QString::fromStdString(tarifa));
    // Tariffs are sorted by name and the first selected; an empty list leaves none.
    cboTarifa_->model()->sort(0);
    cboTarifa_->setCurrentIndex(cboTarifa_->count() > 0 ? 0 : -1);
    // One row per period from PeriodoAño to PeriodoDia in order, so the row index is used as the
    // period value here and in Finaliza.
    for (int i = PeriodoAño; i <= PeriodoDia; ++i)
        cboPeriodoDuracion_->addItem(TextoQt(kTextoPeriodo + i));
    cboPeriodoDuracion_->setCurrentIndex(PeriodoMes);
    txtPeriodoInicio_->setText(QString::fromStdString(FechaCorta(ctx_.Reloj.Hoy(), ctx_.Regional)));
    // The box's text is also set directly, so it shows the number whether or not the bar's
    // valueChanged fires.
    vsNumeroPeriodos_->setValue(kPeriodosPropuestos);
    txtNumeroPeriodos_->setText(QString::number(kPeriodosPropuestos));

    MuestraPagina(0);
}

void frmAsistente::CreaControles()
{
    imgAsist_ = new QLabel(this);
    imgAsist_->setObjectName("imgAsist");
    imgAsist_->setPixmap(imagenes::Programa().pixmap(96, 96));
    imgAsist_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    imgAsist_->setFixedWidth(Pixeles(1900));

    for (int i = 0; i < 2; ++i) {
        lbl_[i] = new QLabel(this);
        lbl_[i]->setObjectName(QStringLiteral("lbl%1").arg(i));
        lbl_[i]->setWordWrap(true);
        lbl_[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    // The first label is the page heading, 13.5 points bold; the second holds the page's
    // explanation.
    QFont titulo = lbl_[0]->font();
    titulo.setPointSizeF(13.5);
    titulo.setBold(true);
    lbl_[0]->setFont(titulo);

    fraTipoConexion_ = static_cast<QGroupBox *>(CreaTipos());
    picDatos_ = CreaDatos();
    picLog_ = CreaLog();
    // Runs after the panels exist, since CreaDatos and CreaLog create these boxes.
    for (QLineEdit *caja : {txtNombre_, txtNumeroTelefono_, txtPeriodoInicio_, txtNumeroPeriodos_, txtFicheroLog_})
        SeleccionaTodo(caja);

    auto *cuerpo = new QVBoxLayout;
    cuerpo->addWidget(lbl_[0]);
    cuerpo->addWidget(lbl_[1]);
    cuerpo->addWidget(fraTipoConexion_);
    cuerpo->addWidget(picDatos_);
    cuerpo->addWidget(picLog_);
    cuerpo->addStretch(1);

    auto *pagina = new QHBoxLayout;
    pagina->addWidget(imgAsist_);
    pagina->addLayout(cuerpo, 1);

    // The etched line above the buttons.
    auto *linea = new QFrame(this);
    linea->setFrameShape(QFrame::HLine);
    linea->setFrameShadow(QFrame::Sunken);

    cmdAtras_ = new QPushButton(TextoQt(721), this);
    cmdAtras_->setObjectName("cmdAtras");
    cmdSiguiente_ = new QPushButton(TextoQt(722), this);
    cmdSiguiente_->setObjectName("cmdSiguiente");
    // Next is the default button, so Enter moves on; Back, Cancel and the panels' buttons are kept
    // from becoming the default when focused.
    cmdSiguiente_->setDefault(true);
    cmdCancelar_ = new QPushButton(TextoQt(231), this);
    cmdCancelar_->setObjectName("cmdCancelar");
    cmdAtras_->setAutoDefault(false);
    cmdCancelar_->setAutoDefault(false);
    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cmdAtras_);
    botones->addWidget(cmdSiguiente_);
    botones->addSpacing(Pixeles(120));
    botones->addWidget(cmdCancelar_);

    auto *todo = new QVBoxLayout(this);
    todo->addLayout(pagina, 1);
    todo->addWidget(linea);
    todo->addLayout(botones);

    connect(cmdSiguiente_, &QPushButton::clicked, this, &frmAsistente::Siguiente);
    connect(cmdAtras_, &QPushButton::clicked, this, &frmAsistente::Atras);
    connect(cmdCancelar_, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget *frmAsistente::CreaTipos()
{
    auto *marco = new QGroupBox(TextoQt(727), this);
    marco->setObjectName("fraTipoConexion");
    auto *rejilla = new QGridLayout(marco);
    rejilla->setVerticalSpacing(0);
    rejilla->setColumnStretch(1, 1);
    // Captions for the kinds from TipoRAS to TipoFax, looked up by kind minus TipoRAS; the two
    // arrays of controls are indexed by the kind itself.
    constexpr std::array kCaptions{731, 732, 733, 734};
    for (std::uint8_t tipo = TipoRAS; tipo <= TipoFax; ++tipo) {
        auto *imagen = new QToolButton(marco);
        imagen->setObjectName(QStringLiteral("imgTipoConexion%1").arg(tipo));
        imagen->setIcon(imagenes::Conexion(tipo));
        imagen->setIconSize(QSize(32, 32));
        imagen->setAutoRaise(true);
        imagen->setFocusPolicy(Qt::NoFocus);
        auto *opcion = new QRadioButton(TextoQt(kCaptions[tipo - TipoRAS]), marco);
        opcion->setObjectName(QStringLiteral("optTipoConexion%1").arg(tipo));
        // One kind a row: the longest caption does not fit half the page.
        const int fila = tipo - TipoRAS;
        rejilla->addWidget(imagen, fila, 0);
        rejilla->addWidget(opcion, fila, 1);
        // Checking a button makes its kind the chosen one; the unchecking of the previous button
        // is ignored.
        connect(opcion, &QRadioButton::toggled, this, [this, tipo](bool marcada) {
            if (marcada)
                EligeTipo(tipo);
        });
        // A click on the picture focuses and checks its button, which in turn calls EligeTipo.
        connect(imagen, &QToolButton::clicked, opcion, [opcion] {
            opcion->setFocus();
            opcion->setChecked(true);
        });
        optTipoConexion_[tipo] = opcion;
        imgTipoConexion_[tipo] = imagen;
    }
    return marco;
}

QWidget *frmAsistente::CreaDatos()
{
    auto *datos = new QWidget(this);
    datos->setObjectName("picDatos");
    lblNombre_ = new QLabel(TextoQt(780), datos);
    txtNombre_ = new QLineEdit(datos);
    txtNombre_->setObjectName("txtNombre");
    cboConexionesRAS_ = new QComboBox(datos);
    cboConexionesRAS_->setObjectName("cboConexionesRAS");
    cmdNuevaRAS_ = new QPushButton(QStringLiteral("Nuevo..."), datos);
    cmdNuevaRAS_->setObjectName("cmdNuevaRAS");
    cmdNuevaRAS_->setAutoDefault(false);
    // Nuevo... works only when the wizard was given that service; the same holds for the calendar
    // and the file button below.
    cmdNuevaRAS_->setEnabled(static_cast<bool>(servicios_.NuevaEntradaRAS));
    auto *lblTarifa = new QLabel(TextoQt(725), datos);
    cboTarifa_ = new QComboBox(datos);
    cboTarifa_->setObjectName("cboTarifa");
    lblNumeroTelefono_ = new QLabel(TextoQt(724), datos);
    txtNumeroTelefono_ = new QLineEdit(datos);
    txtNumeroTelefono_->setObjectName("txtNumeroTelefono");
    // Each field says its label's text to a screen reader, and takes the label's mnemonic.
    lblNombre_->setBuddy(txtNombre_);
    // The dial-up list shares the name's row, so it is given the name's label as its accessible
    // name.
    cboConexionesRAS_->setAccessibleName(TextoQt(780));
    lblTarifa->setBuddy(cboTarifa_);
    lblNumeroTelefono_->setBuddy(txtNumeroTelefono_);

    auto *rejilla = new QGridLayout(datos);
    rejilla->setContentsMargins(0, 0, 0, 0);
    // Row 0 holds the typed name and row 1 the dial-up list with Nuevo...; MuestraDatos shows one
    // or the other by kind.
    rejilla->addWidget(lblNombre_, 0, 0);
    rejilla->addWidget(txtNombre_, 0, 1, 1, 2);
    rejilla->addWidget(cboConexionesRAS_, 1, 0, 1, 2);
    rejilla->addWidget(cmdNuevaRAS_, 1, 2);
    rejilla->addWidget(lblTarifa, 2, 0, 1, 3);
    rejilla->addWidget(cboTarifa_, 3, 0, 1, 3);
    rejilla->addWidget(lblNumeroTelefono_, 4, 0, 1, 3);
    rejilla->addWidget(txtNumeroTelefono_, 5, 0, 1, 3);
    rejilla->setColumnStretch(1, 1);

    // Finishing the name proposes a call file from it, but only while the call-file box is empty,
    // so a file the user typed stays.
    connect(txtNombre_, &QLineEdit::editingFinished, this, [this] {
        if (txtFicheroLog_->text().trimmed().isEmpty())
            txtFicheroLog_->setText(
                QString::fromStdString(ArchivoLlamadasPropuesto(ctx_, txtNombre_->text().trimmed().toStdString())));
    });
    // Picking a dial-up entry always replaces the call file with one proposed from the entry's
    // name.
    connect(cboConexionesRAS_, &QComboBox::activated, this, [this] {
        txtFicheroLog_->setText(
            QString::fromStdString(ArchivoLlamadasPropuesto(ctx_, cboConexionesRAS_->currentText().toStdString())));
    });
    connect(cmdNuevaRAS_, &QPushButton::clicked, this, &frmAsistente::NuevaEntrada);
    return datos;
}

QWidget *frmAsistente::CreaLog()
{
    auto *log = new QWidget(this);
    log->setObjectName("picLog");
    auto *lblPeriodoInicio = new QLabel(TextoQt(1109), log);
    txtPeriodoInicio_ = new QLineEdit(log);
    txtPeriodoInicio_->setObjectName("txtPeriodoInicio");
    txtPeriodoInicio_->setReadOnly(true);
    txtPeriodoInicio_->setAlignment(Qt::AlignCenter);
    lblPeriodoInicio->setBuddy(txtPeriodoInicio_);
    imgCalendario_ = new QToolButton(log);
    imgCalendario_->setObjectName("imgCalendario");
    imgCalendario_->setText(QStringLiteral("…"));
    imgCalendario_->setToolTip(QStringLiteral("Calendario"));
    imgCalendario_->setAccessibleName(QStringLiteral("Calendario"));
    imgCalendario_->setEnabled(static_cast<bool>(servicios_.EligeFecha));

    auto *lblNumeroPeriodos = new QLabel(TextoQt(1110), log);
    txtNumeroPeriodos_ = new QLineEdit(log);
    txtNumeroPeriodos_->setObjectName("txtNumeroPeriodos");
    // Read-only: the count changes through the bar beside it, the arrow keys or the wheel, from 1
    // to 999 by BarraDeNumero's defaults.
    txtNumeroPeriodos_->setReadOnly(true);
    lblNumeroPeriodos->setBuddy(txtNumeroPeriodos_);
    vsNumeroPeriodos_ = BarraDeNumero(txtNumeroPeriodos_, log);
    vsNumeroPeriodos_->setObjectName("vsNumeroPeriodos");

    auto *lblPeriodoDuracion = new QLabel(TextoQt(1111), log);
    cboPeriodoDuracion_ = new QComboBox(log);
    cboPeriodoDuracion_->setObjectName("cboPeriodoDuracion");
    lblPeriodoDuracion->setBuddy(cboPeriodoDuracion_);

    auto *lblFicheroLog = new QLabel(TextoQt(726), log);
    txtFicheroLog_ = new QLineEdit(log);
    txtFicheroLog_->setObjectName("txtFicheroLog");
    cmdFicheroLog_ = new QPushButton(QStringLiteral("..."), log);
    cmdFicheroLog_->setObjectName("cmdFicheroLog");
    cmdFicheroLog_->setAccessibleName(QStringLiteral("Examinar..."));
    cmdFicheroLog_->setToolTip(QStringLiteral("Examinar"));
    cmdFicheroLog_->setAutoDefault(false);
    cmdFicheroLog_->setFixedWidth(Pixeles(375));
    lblFicheroLog->setBuddy(txtFicheroLog_);
    cmdFicheroLog_->setEnabled(static_cast<bool>(servicios_.ElegirArchivo));

    auto *rejilla = new QGridLayout(log);
    rejilla->setContentsMargins(0, 0, 0, 0);
    rejilla->addWidget(lblPeriodoInicio, 0, 0);
    rejilla->addWidget(txtPeriodoInicio_, 0, 1);
    rejilla->addWidget(imgCalendario_, 0, 2);
    rejilla->addWidget(lblNumeroPeriodos, 1, 0);
    rejilla->addWidget(txtNumeroPeriodos_, 1, 1);
    rejilla->addWidget(vsNumeroPeriodos_, 1, 2);
    rejilla->addWidget(lblPeriodoDuracion, 2, 0);
    rejilla->addWidget(cboPeriodoDuracion_, 2, 1, 1, 2);
    rejilla->addWidget(lblFicheroLog, 3, 0, 1, 3);
    auto *archivo = new QHBoxLayout;
    archivo->addWidget(txtFicheroLog_, 1);
    archivo->addWidget(cmdFicheroLog_);
    rejilla->addLayout(archivo, 4, 0, 1, 3);
    rejilla->setColumnStretch(1, 1);

    connect(imgCalendario_, &QToolButton::clicked, this, &frmAsistente::EligeFecha);
    connect(cmdFicheroLog_, &QPushButton::clicked, this, &frmAsistente::EligeArchivo);
    return log;
}

QString frmAsistente::CaptionAsistente(const QString &nombre) const
{
    // Text 720 with |1 replaced by the name; an empty name is passed on pages before the name is
    // known.
    return QString::fromStdString(TextoRecurso(720, {{"|1", nombre.toStdString()}}));
}

void frmAsistente::EligeTipo(std::uint8_t tipo)
{
    tipo_ = tipo;
    // The guard keeps a call that came from the button's own toggled signal from setting it again;
    // a direct call checks the button, whose signal re-enters once and stops here.
    if (!optTipoConexion_[tipo]->isChecked())
        optTipoConexion_[tipo]->setChecked(true);
    // Only the chosen kind's picture is framed.
    for (std::uint8_t t = TipoRAS; t <= TipoFax; ++t)
        imgTipoConexion_[t]->setStyleSheet(t == tipo ? QStringLiteral("QToolButton { border: 1px solid palette(text); }")
                                                     : QString());
}

void frmAsistente::MuestraPagina(int pagina)
{
    // Every page starts from the same state: plain title, Next's caption, the call-file panel
    // hidden and Back enabled past page 0; pages 0 and 1 also clear the typed name.
    pagina_ = pagina;
    setWindowTitle(CaptionAsistente({}));
    cmdSiguiente_->setText(TextoQt(722));
    fraTipoConexion_->setVisible(pagina == kPaginaTipo);
    picDatos_->setVisible(pagina == kPaginaDatos);
    picLog_->setVisible(false);
    cmdAtras_->setEnabled(pagina > 0);
    switch (pagina) {
    case 0:
        txtNombre_->clear();
        lbl_[0]->setText(TextoQt(741));
        lbl_[1]->setText(TextoQt(742));
        break;
    case kPaginaTipo:
        txtNombre_->clear();
        lbl_[0]->setText(TextoQt(743));
        lbl_[1]->setText(TextoQt(744));
        optTipoConexion_[tipo_]->setFocus();
        break;
    case kPaginaDatos:
        MuestraDatos();
        break;
    // Page 3 is shown by MuestraLog and page 4 ends the dialog, so Siguiente and Atras bring no
    // other page here.
    default:
        break;
    }
}

void frmAsistente::MuestraDatos()
{
    lbl_[0]->setText(TextoQt(747));
    txtNumeroTelefono_->clear();
    const bool ras = tipo_ == TipoRAS;
    const bool voz = tipo_ == TipoVoz;
    // Dial-up shows the entry list and Nuevo...; the other kinds show the typed name; only voice
    // shows the phone number.
    lblNombre_->setVisible(!ras);
    txtNombre_->setVisible(!ras);
    cboConexionesRAS_->setVisible(ras);
    cmdNuevaRAS_->setVisible(ras);
    lblNumeroTelefono_->setVisible(voz);
    txtNumeroTelefono_->setVisible(voz);
    cmdSiguiente_->setEnabled(true);
    if (!ras) {
        lbl_[1]->setText(TextoQt(749));
        // For kinds other than voice and dial-up the call file is cleared, so nothing from an
        // earlier kind remains.
        if (!voz)
            txtFicheroLog_->clear();
        txtNombre_->setFocus();
        return;
    }
    lbl_[1]->setText(TextoQt(748));
    {
        // The entry list is read under a wait cursor, keeping the entry already selected.
        const CursorEspera espera;
        LlenaEntradas(cboConexionesRAS_->currentText());
    }
    const int infovia = BuscaTextoExacto(cboTarifa_, kTarifaPropuesta);
    // Prefers the tariff named exactly kTarifaPropuesta, then the first, then none when the list
    // is empty.
    cboTarifa_->setCurrentIndex(infovia >= 0 ? infovia : (cboTarifa_->count() > 0 ? 0 : -1));
    // With no dial-up entries there is nothing to choose, so Next is disabled until Nuevo... adds
    // one.
    if (cboConexionesRAS_->count() == 0) {
        AvisaSinEntradas();
        cmdSiguiente_->setEnabled(false);
    }
    cboConexionesRAS_->setFocus();
}

void frmAsistente::LlenaEntradas(const QString &preferida)
{
    ListaNombres lista;
    monitor_.LlenaListaEntradasRAS(lista);
    cboConexionesRAS_->clear();
    for (const std::string &entrada : lista.elementos)
        cboConexionesRAS_->addItem(QString::fromStdString(entrada));
    // An empty or missing preference falls back on the index the monitor marked as selected.
    const int elegida = preferida.isEmpty() ? -1 : BuscaTextoExacto(cboConexionesRAS_, preferida);
    cboConexionesRAS_->setCurrentIndex(elegida >= 0 ? elegida : lista.seleccionado);
}

void frmAsistente::AvisaSinEntradas()
{
    Avisa(ctx_.Dialogos, CargaTexto(783), Icono::Informacion);
}

QString frmAsistente::NombreElegido() const
{
    // Spaces at either end would make a name that only looks like another one.
    return tipo_ == TipoRAS ? cboConexionesRAS_->currentText() : txtNombre_->text().trimmed();
}

bool frmAsistente::MuestraLog()
{
    // The call file is proposed from the name before the name is checked, so it is set even when
    // the check fails and the page stays.
    const QString nombre = NombreElegido();
    txtFicheroLog_->setText(QString::fromStdString(ArchivoLlamadasPropuesto(ctx_, nombre.toStdString())));
    if (!CompruebaNombreNuevo(ctx_, nombre.toStdString()))
        return false;
    pagina_ = kPaginaLog;
    setWindowTitle(CaptionAsistente(nombre));
    cmdSiguiente_->setText(TextoQt(723));
    picDatos_->setVisible(false);
    picLog_->setVisible(true);
    lbl_[0]->setText(TextoQt(745));
    lbl_[1]->setText(TextoQt(746));
    cmdAtras_->setEnabled(true);
    return true;
}

void frmAsistente::Siguiente()
{
    switch (pagina_) {
    case kPaginaDatos:
        // A rejected name keeps page 2 and puts the focus back on the field that holds it.
        if (!MuestraLog())
            (tipo_ == TipoRAS ? static_cast<QWidget *>(cboConexionesRAS_) : txtNombre_)->setFocus();
        break;
    case kPaginaLog:
        Finaliza();
        break;
    default:
        MuestraPagina(pagina_ + 1);
        break;
    }
}

void frmAsistente::Atras()
{
    if (pagina_ > 0)
        MuestraPagina(pagina_ - 1);
    cmdSiguiente_->setEnabled(true);
}

void frmAsistente::Finaliza()
{
    Conexion c;
    c.Nombre = NombreElegido().toStdString();
    c.TipoConexion = tipo_;
    c.NombreTarifa = cboTarifa_->currentText().toStdString();
    c.NumeroTelefono = txtNumeroTelefono_->text().trimmed().toStdString();
    c.FicheroLog = txtFicheroLog_->text().trimmed().toStdString();
    c.UltimaConexion = ctx_.Reloj.Ahora();
    c.NumeroPeriodos = static_cast<std::int16_t>(vsNumeroPeriodos_->value());
    c.PeriodoDuracion = static_cast<std::uint8_t>(cboPeriodoDuracion_->currentIndex());
    // A start date that does not read back as a date falls back on today.
    c.PeriodoInicio = LeeFecha(txtPeriodoInicio_->text().toStdString(), ctx_.Regional).value_or(ctx_.Reloj.Hoy());
    // An invalid name leaves the wizard open on page 3; a created record accepts it and a failure
    // rejects it.
    switch (CreaConexionNueva(ctx_, c)) {
    case AltaConexion::NombreNoValido:
        return;
    case AltaConexion::Creada:
        pagina_ = kPaginaFin;
        accept();
        return;
    case AltaConexion::NoCreada:
        reject();
        return;
    }
}

void frmAsistente::NuevaEntrada()
{
    // The count before the dialog tells whether an entry was added.
    const int antes = cboConexionesRAS_->count();
    servicios_.NuevaEntradaRAS(this);
    QCoreApplication::processEvents();
    {
        const CursorEspera espera;
        LlenaEntradas(cboConexionesRAS_->currentText());
    }
    // A longer list selects its last entry; otherwise the entry selected before stays, when it
    // still exists.
    if (cboConexionesRAS_->count() > antes)
        cboConexionesRAS_->setCurrentIndex(cboConexionesRAS_->count() - 1);
    if (cboConexionesRAS_->count() > 0) {
        cmdSiguiente_->setEnabled(true);
    } else {
        AvisaSinEntradas();
        cmdSiguiente_->setEnabled(false);
    }
}

void frmAsistente::EligeFecha()
{
    if (const std::optional<Fecha> fecha = servicios_.EligeFecha(this, ctx_.Reloj.Hoy()))
        txtPeriodoInicio_->setText(QString::fromStdString(FechaCorta(*fecha, ctx_.Regional)));
}

void frmAsistente::EligeArchivo()
{
    const std::string ruta = servicios_.ElegirArchivo(this, txtFicheroLog_->text().toStdString());
    if (!ruta.empty())
        txtFicheroLog_->setText(QString::fromStdString(ruta));
}

ServiciosAsistente ServiciosComunes(const Reloj &reloj, DialogosComunes &dialogos)
{
    ServiciosAsistente servicios;
    // Both services keep references to reloj and dialogos, which must outlive them.
    servicios.EligeFecha = [&reloj](QWidget *dueno, Fecha inicial) -> std::optional<Fecha> {
        // The picked date and time are floored to whole days to give a Fecha.
        return std::chrono::floor<std::chrono::days>(frmCal::PideFecha(reloj, dueno, FechaHora{inicial}));
    };
    servicios.ElegirArchivo = [&dialogos](QWidget *dueno, const std::string &ruta) {
        return ElegirArchivo(dialogos, dueno, ruta);
    };
    return servicios;
}

bool AbreAsistente(Contexto &ctx, MonitorRAS &monitor, const ServiciosAsistente &servicios, QWidget *dueno,
                   const std::string &entrada, Modales *modales)
{
    // The wait cursor covers building the wizard, which reads the dial-up entries and tariffs, and
    // is gone before the modal loop starts.
    std::optional<CursorEspera> espera(std::in_place);
    frmAsistente asistente(ctx, monitor, servicios, entrada, dueno);
    espera.reset();
    // Only an accepted dialog, which Finaliza gives only for a created connection, counts as
    // success.
    return AbreModal(modales, asistente, nullptr) == QDialog::Accepted;
}

std::function<void()> AsistentePrimeraEjecucion(Contexto &ctx, MonitorRAS &monitor, ServiciosAsistente servicios)
{
    // ctx and monitor are held by reference and must outlive the function; the services are moved
    // into it.
    return [&ctx, &monitor, servicios = std::move(servicios)] {
        // The dial-up engine is made first, only when dial-up networking exists; the wizard then
        // opens without an owner or a preselected entry.
        if (monitor.HayATR())
            monitor.CreaMotorRAS();
        AbreAsistente(ctx, monitor, servicios, nullptr);
    };
}

} // namespace telvimar
