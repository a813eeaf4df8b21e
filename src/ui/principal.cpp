#include "ui/principal.h"

#include "config/configuracion.h"
#include "config/registro_sqlite.h"
#include "control/aplicacion.h"
#include "control/informacion.h"
#include "control/superficie_principal.h"
#include "desktop/programas_al_conectar.h"
#include "desktop/mini_icono.h"
#include "platform/sonido.h"
#include "ui/ayuda.h"
#include "records/conexiones.h"
#include "records/visor_llamadas.h"
#include "ui/cursor_espera.h"
#include "ui/dialogos_qt.h"
#include "desktop/ayuda.h"
#include "ui/frmAcercaDe.h"
#include "ui/frmAsistente.h"
#include "ui/frmBarraFlotante.h"
#include "ui/frmInfoSys.h"
#include "ui/frmConexion.h"
#include "ui/frmLog.h"
#include "ui/frmOpciones.h"
#include "ui/frmResumen.h"
#include "ui/frmPPreliminar.h"
#include "ui/frmSplash.h"
#include "ui/frmTarifas.h"
#include "ui/frmTip.h"
#include "ui/instancia.h"
#include "ui/ventanas.h"
#include "ui/ventanasatr.h"
#include "ui/ventanaslinea.h"
#include "ui/vistaconexiones.h"
#include "util/textos.h"
#include "util/titulo.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWhatsThis>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <system_error>

namespace telvimar {

namespace {

constexpr int kTextoOtraCopia = 5000;
constexpr int kTextoError = 5011;
constexpr std::uint8_t kEstadoMiniIcono = 3;

TamanoPantalla Pantalla()
{
    if (const QScreen *pantalla = QGuiApplication::primaryScreen())
        return {pantalla->virtualSize().width(), pantalla->virtualSize().height()};
    return {};
}

// A newcomer is shown the connection just made: the window restored, with the toolbar and the
// list's details, large enough for them and within the screen. These become the user's settings
// like any change made from the menus.
void PresentacionPrimeraEjecucion(Configuracion &c, const TamanoPantalla &pantalla)
{
    constexpr int kAncho = 9000;
    constexpr int kAlto = 6000;
    c.WinEstadoInicial = 0;
    c.VerBarraHerramientas = true;
    c.VerConexiones = true;
    c.ListView = VistaConexiones::Detalles;
    // At the origin: centred on the screen.
    c.PosicionVentana = {0, 0, std::min(kAncho, Twips(pantalla.Ancho) * 9 / 10),
                         std::min(kAlto, Twips(pantalla.Alto) * 8 / 10)};
}

// The window's normal (restored) place and size in twips, its place taken at the frame's
// corner, where the next start puts it back.
PosicionTwips PosicionNormal(const QWidget &ventana, const PosicionTwips &anterior)
{
    const QRect normal = ventana.normalGeometry().isValid() ? ventana.normalGeometry() : ventana.geometry();
    if (normal.isEmpty())
        return anterior;
    const QPoint marco = ventana.geometry().topLeft() - ventana.frameGeometry().topLeft();
    return {Twips(normal.left() - marco.x()), Twips(normal.top() - marco.y()), Twips(normal.width()),
            Twips(normal.height())};
}

} // namespace

Principal::Principal(Opciones opciones) : Principal(std::move(opciones), nullptr, nullptr) {}

Principal::Principal(Opciones opciones, Dialogos &dialogos, Sonido &sonido)
    : Principal(std::move(opciones), &dialogos, &sonido)
{
}

Principal::Principal(Opciones opciones, Dialogos *dialogos, Sonido *sonido)
    : opciones_(std::move(opciones)), dialogos_(dialogos), sonido_(sonido)
{
    if (!dialogos_) {
        dialogosPropios_ = std::make_unique<DialogosQt>(modales_);
        dialogos_ = dialogosPropios_.get();
    }
    if (!sonido_) {
        sonidoPropio_ = std::make_unique<SonidoEscritorio>();
        sonido_ = sonidoPropio_.get();
    }
}

Principal::~Principal() = default;

bool Principal::Main()
{
    try {
        return Arranca();
    } catch (const std::exception &error) {
        const std::system_error *sistema = dynamic_cast<const std::system_error *>(&error);
        splash_.reset();
        Avisa(TextoRecurso(kTextoError, {{"|1", sistema ? sistema->code().value() : 0}, {"|2", error.what()}}),
              Icono::Error);
        ventana_.reset();
        codigoSalida_ = 1;
        return false;
    }
}

void Principal::Avisa(const std::string &texto, Icono icono)
{
    telvimar::Avisa(*dialogos_, texto, icono);
}

bool Principal::Arranca()
{
    instancia_ = std::make_unique<InstanciaUnica>(opciones_.carpetaInstancia);
    if (!instancia_->Reclama()) {
        Avisa(TextoRecurso(kTextoOtraCopia, {{"|1", kTitulo}}), Icono::Informacion);
        instancia_->PideActivacion();
        return false;
    }

    const std::filesystem::path ruta = opciones_.registro.empty() ? Registro::RutaPorDefecto() : opciones_.registro;
    std::error_code sinAcceso;
    const bool primeraEjecucion = !std::filesystem::exists(ruta, sinAcceso) && !sinAcceso;
    std::string error;
    // A hive that lost its last changes is used as it is: start-up tells, and takes the totals
    // again from the call files.
    std::unique_ptr<RegistroSqlite> registro = RegistroSqlite::Abre(ruta, error, true);
    if (!registro) {
        std::fprintf(stderr, "telvimar: %s\n", error.c_str());
        Avisa(error, Icono::Error);
        codigoSalida_ = 1;
        return false;
    }
    // Told once the write that noticed it is over, not in the middle of the caller's work.
    registro->AlPerderDiario([this](const std::string &aviso) {
        std::fprintf(stderr, "telvimar: %s\n", aviso.c_str());
        QTimer::singleShot(0, this, [this, aviso] { Avisa(aviso, Icono::Aviso); });
    });

    const std::string cambiosPerdidos = registro->CambiosPerdidos();
    std::optional<CursorEspera> espera(std::in_place);
    const bool splash = LeeMostrarSplash(*registro);
    if (splash)
        MuestraPresentacion();
    app_ = std::make_unique<Aplicacion>(std::move(registro), *dialogos_, *sonido_, opciones_.modem);
    Ayuda::DelPrograma().UsaConfiguracion(&app_->Ctx().Configuracion);
    app_->CompruebaATR();
    PreparaVentanas();
    if (!app_->CargaOpciones(Pantalla(), cambiosPerdidos)) {
        splash_.reset();
        // A choice of the user's ends the program normally; a hive without the program's
        // keys is a failure.
        codigoSalida_ = app_->Ctx().FinSolicitado ? 0 : 1;
        return false;
    }
    if (splash)
        QCoreApplication::processEvents();
    if (primeraEjecucion)
        PresentacionPrimeraEjecucion(app_->Ctx().Configuracion, Pantalla());
    CargaVentana();
    // The hourglass is for the loading: still set when the window maps, it would have the
    // window wait for the theme's animated pointer to be read.
    espera.reset();
    MuestraVentana();
    splash_.reset();
    if (app_->Ctx().Configuracion.MostraTip)
        MuestraTip();
    return true;
}

// The windows the engine opens by itself, already during start-up (the first run's wizard).
void Principal::PreparaVentanas()
{
    Contexto &ctx = app_->Ctx();
    ventanasATR_ = std::make_unique<VentanasATR>(
        ctx, app_->Monitor(), GanchosMarcado{},
        [this](QDialog &dialogo, QWidget *dueno) { return modales_.Ejecuta(dialogo, dueno); });
    ventanasLinea_ = std::make_unique<VentanasLinea>(
        ctx, app_->Monitor(), [this](QDialog &dialogo, QWidget *dueno) { return modales_.Ejecuta(dialogo, dueno); });
    servicios_ = ServiciosComunes(ctx.Reloj, comunes_);
    servicios_.NuevaEntradaRAS = [this](QWidget *dueno) { ventanasATR_->NuevaEntrada(dueno); };
    ventanasATR_->Ganchos().PropiedadesConexion = [this](void *propietaria) {
        AbrePropiedades(app_->Ctx().ConexionActual, static_cast<QWidget *>(propietaria));
    };
    // The splash would otherwise stay behind the wizard for as long as the user takes.
    ctx.AsistentePrimeraEjecucion = [this, asistente = AsistentePrimeraEjecucion(ctx, app_->Monitor(), servicios_)] {
        splash_.reset();
        app_->CompruebaPuerto();
        asistente();
    };
}

void Principal::MuestraPresentacion()
{
    splash_ = std::make_unique<frmSplash>();
    splash_->show();
    QCoreApplication::processEvents();
}

void Principal::CargaVentana()
{
    Contexto &ctx = app_->Ctx();
    const Configuracion &c = ctx.Configuracion;
    ventana_ = opciones_.areaNotificacion ? std::make_unique<frmPrincipal>(opciones_.areaNotificacion())
                                          : std::make_unique<frmPrincipal>();
    ventana_->installEventFilter(this);
    ventana_->UsaConfiguracion(ctx.Configuracion);
    ventana_->UsaModalesAbiertos(ctx.ModalesAbiertos);
    modales_.Asocia(ctx, *ventana_);

    // The parts go first: the stored size is the window's with those parts shown or hidden,
    // and hiding one later would take its height off again at every start.
    ventana_->PonVerBarraHerramientas(c.VerBarraHerramientas);
    ventana_->PonVerInformacionConexion(c.VerConexiones);
    ventana_->PonVerBarraEstado(c.VerBarraEstado);
    const PosicionTwips &posicion = c.PosicionVentana;
    ventana_->ColocaVentana(posicion.Left, posicion.Top, posicion.Width, posicion.Height);
    if (posicion.Left == 0 && posicion.Top == 0)
        CentraVentana(ventana_.get());
    else
        MantenEnPantalla(ventana_.get());
    ventana_->PonVista(c.ListView);
    ventana_->PonSiempreVisible(c.SiempreVisible);
    ventana_->PonGuardarConfiguracionAlSalir(c.GuardarConfiguracionAlSalir);
    ventana_->PonWinEstadoInicial(c.WinEstadoInicial);
    ventana_->PonAlConectar(c.AlConectar);

    app_->Une(*ventana_);
    ventanasATR_->Une(*app_->Control(), ventana_.get());
    ventanasLinea_->Une(*app_->Control(), ventanasATR_->Ganchos(), ventana_.get());
    ConectaVentana();
    // A message of the start-up's (one about a call left by a killed run) lets the tick fire
    // before the window passes it on: it is lost, so the ticks start again from here.
    app_->Control()->ProgramaTick();
}

void Principal::MuestraVentana()
{
    Configuracion &c = app_->Ctx().Configuracion;
    if (c.WinEstadoInicial == kEstadoMiniIcono) {
        ventana_->PonConMiniIcono(true);
        // Living in the notification area, the window stays hidden until the icon opens it.
        if (ventana_->ConMiniIcono())
            return;
        // A desktop without a notification area: the window shows normally, and the next
        // start (with the settings saved) is a normal one.
        c.WinEstadoInicial = 0;
        ventana_->PonWinEstadoInicial(0);
        ventana_->show();
    } else if (c.WinEstadoInicial == 1) {
        ventana_->showMinimized();
    } else if (c.WinEstadoInicial == 2) {
        ventana_->showMaximized();
    } else {
        // A state the hive should not hold starts normal rather than not at all.
        ventana_->show();
    }
    app_->SeleccionaUltimaConexion();
}

void Principal::ConectaVentana()
{
    frmPrincipal *ventana = ventana_.get();
    connect(ventana, &frmPrincipal::AjusteCambiado, this, &Principal::AplicaAjuste);
    connect(ventana, &frmPrincipal::OrdenPedida, this, &Principal::AtiendeOrden);
    connect(ventana, &frmPrincipal::Tic, this, [this] { app_->Control()->Tick(); });
    // The desktop session ends: its manager asks for the data now and will end the program
    // without waiting for answers.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] {
        sesionTerminando_ = true;
        app_->GuardaLlamadaParaDespues();
        app_->FinPrograma();
    });
    connect(qApp, &QCoreApplication::aboutToQuit, this, &Principal::TerminaSinPreguntar);
    connect(ventana, &frmPrincipal::InicioPulsado, this, [this] { app_->Control()->cmdInicio_Click(); });
    connect(ventana, &frmPrincipal::ModoElegido, this,
            [this](int modo) { app_->Control()->Modo(static_cast<std::uint8_t>(modo)); });
    connect(ventana, &frmPrincipal::ConexionElegida, this, [this](const QString &nombre) {
        app_->EligeConexion(nombre.toStdString());
        // The user chose to end the program (no tariff left to meter with).
        if (app_->Ctx().FinSolicitado)
            QTimer::singleShot(0, ventana_.get(), &QWidget::close);
    });
    connect(ventana, &frmPrincipal::VentanaAbierta, this, [this] {
        if (const std::string &actual = app_->Ctx().ConexionActual.Nombre; !actual.empty())
            app_->EligeConexion(actual);
    });
    connect(ventana, &frmPrincipal::AyudaPedida, this,
            [](int contexto) { MostrarAyuda(QApplication::activeWindow(), kAyudaEmergente, contexto); });
    connect(ventana, &frmPrincipal::ControlLlamadasPedido, this,
            [this](bool habilitar) { app_->Control()->HabilitarControlLlamadas(habilitar); });
    connect(instancia_.get(), &InstanciaUnica::ActivacionPedida, ventana, &frmPrincipal::Abre);
    // A dial-up connection started with an entry that has no connection here.
    app_->Control()->Ganchos().AbreAsistente = [this](const std::string &entrada) {
        AbreAsistente(app_->Ctx(), app_->Monitor(), servicios_, ventana_.get(), entrada, &modales_);
    };
    programas_ = std::make_unique<ProgramasAlConectar>(app_->Ctx(), lanzador_, [](const std::string &ruta) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(ruta)));
    });
    app_->Control()->Ganchos().LanzaProgramasAlConectar = [this] { programas_->EjecutaProgramas(); };
    app_->Control()->Ganchos().CierraProgramasAlDesconectar = [this] { programas_->CierraProgramas(); };
}

void Principal::AplicaAjuste(frmPrincipal::Ajuste ajuste, int valor)
{
    using Ajuste = frmPrincipal::Ajuste;
    Configuracion &c = app_->Ctx().Configuracion;
    const bool marcado = valor != 0;
    switch (ajuste) {
    case Ajuste::VerBarraHerramientas: c.VerBarraHerramientas = marcado; break;
    case Ajuste::VerConexiones: c.VerConexiones = marcado; break;
    case Ajuste::VerBarraEstado: c.VerBarraEstado = marcado; break;
    case Ajuste::SiempreVisible: c.SiempreVisible = marcado; break;
    case Ajuste::BarraFlotanteAlMinimizar: c.BarraFlotanteAlMinimizar = marcado; break;
    case Ajuste::WinEstadoInicial: c.WinEstadoInicial = static_cast<std::uint8_t>(valor); break;
    case Ajuste::GuardarConfiguracionAlSalir: c.GuardarConfiguracionAlSalir = marcado; break;
    case Ajuste::ListView: c.ListView = static_cast<std::int16_t>(valor); break;
    }
}

void Principal::AtiendeOrden(frmPrincipal::Orden orden)
{
    switch (orden) {
    case frmPrincipal::Orden::Conectar:
        app_->Conecta();
        break;
    case frmPrincipal::Orden::InformacionConexion:
        ventanasATR_->MuestraInfoConexion(ventana_.get());
        break;
    case frmPrincipal::Orden::Crear: {
        const bool creada = AbreAsistente(app_->Ctx(), app_->Monitor(), servicios_, ventana_.get(), {}, &modales_);
        app_->Control()->ActualizaListaConexiones();
        // The wizard made the new connection current: the window chooses it, ready to start.
        if (creada)
            app_->EligeConexion(app_->Ctx().ConexionActual.Nombre);
        break;
    }
    case frmPrincipal::Orden::Eliminar:
        if (!app_->EliminaConexion())
            QApplication::beep();
        break;
    case frmPrincipal::Orden::Configuracion:
        AbreOpciones();
        break;
    case frmPrincipal::Orden::Tarifas:
        AbreEditorTarifas(app_->Ctx(), comunes_, ventana_.get(), Interruptor(), MuestraAyuda, &modales_);
        break;
    case frmPrincipal::Orden::TemasAyuda:
        MostrarAyuda(ventana_.get(), kAyudaBuscador);
        break;
    case frmPrincipal::Orden::BuscarAyuda:
        MostrarAyuda(ventana_.get(), kAyudaBuscar);
        break;
    case frmPrincipal::Orden::UsoAyuda:
        MostrarAyuda(ventana_.get(), kAyudaUso);
        break;
    case frmPrincipal::Orden::AyudaContextual:
        QWhatsThis::enterWhatsThisMode();
        break;
    case frmPrincipal::Orden::PaginaWeb:
        QDesktopServices::openUrl(QUrl(QString::fromUtf8(kPaginaWeb.data(), kPaginaWeb.size())));
        break;
    case frmPrincipal::Orden::Consejo:
        MuestraTip();
        break;
    case frmPrincipal::Orden::AcercaDe:
        AbreAcercaDe();
        break;
    case frmPrincipal::Orden::Propiedades:
        AbrePropiedades(RegistroDeFilaPulsada(), ventana_.get());
        break;
    case frmPrincipal::Orden::ArchivoLlamadas:
        AbreArchivoLlamadas();
        break;
    case frmPrincipal::Orden::Resumen: {
        const bool periodo = ventana_->ClaveItemPulsado() == frmPrincipal::kClavePeriodo;
        const Conexion &registro = RegistroDeFilaPulsada();
        AbreResumen(app_->Ctx(), periodo ? frmPrincipal::kTextoPeriodo : QString::fromStdString(registro.Nombre),
                    registro.FicheroLog, ventana_.get(), &modales_);
        break;
    }
    case frmPrincipal::Orden::Imprimir: {
        const std::string ruta = ElegirArchivo(comunes_, ventana_.get(), RegistroDeFilaPulsada().FicheroLog);
        if (!ruta.empty())
            AbrePresentacionPreliminar(app_->Ctx(), comunes_, ruta, ventana_.get(), &modales_);
        break;
    }
    default:
        // The other commands' windows are not part of the program yet; the window keeps
        // their items disabled.
        break;
    }
}

// Only over the main window in its normal state: not minimised, nor hidden behind the icon.
void Principal::MuestraTip()
{
    if (!ventana_->isVisible() || ventana_->isMinimized())
        return;
    Configuracion &c = app_->Ctx().Configuracion;
    c.MostraTip = MuestraConsejo(c.MostraTip, ventana_.get(), &modales_);
}

// Over the main window when it is on screen; from the icon or the floating bar, on the screen.
void Principal::AbreAcercaDe()
{
    QWidget *dueno = ventana_->isVisible() && !ventana_->isMinimized() ? ventana_.get() : nullptr;
    frmAcercaDe acerca([this](QWidget *sobre) { AbreInfoSistema(sobre); }, dueno);
    modales_.Ejecuta(acerca, dueno);
}

void Principal::AbreInfoSistema(QWidget *sobre)
{
    std::unique_ptr<frmInfoSys> info;
    {
        const CursorEspera espera;
        const Contexto &ctx = app_->Ctx();
        info = std::make_unique<frmInfoSys>(ctx.Regional, ctx.Reloj, *dialogos_, comunes_, sobre);
    }
    modales_.Ejecuta(*info, sobre);
}

InterruptorControl Principal::Interruptor()
{
    ControlLlamadas *control = app_->Control();
    return {[control] { return control->HabilitarControlLlamadas(); },
            [control](bool habilitar) { control->HabilitarControlLlamadas(habilitar); }};
}

void Principal::AbreOpciones()
{
    Contexto &ctx = app_->Ctx();
    const Configuracion &c = ctx.Configuracion;
    const std::uint8_t puerto = c.PuertoCOM;
    telvimar::AbreOpciones(ctx, comunes_, *sonido_, ventana_.get(), Interruptor(), &modales_);
    app_->AplicaColoresReloj();
    // The main window keeps its own copy of these for its menus and for connecting.
    ventana_->PonWinEstadoInicial(c.WinEstadoInicial);
    ventana_->PonAlConectar(c.AlConectar);
    if (c.PuertoCOM != puerto)
        app_->CompruebaPuerto();
}

Conexion &Principal::RegistroDeFilaPulsada()
{
    Contexto &ctx = app_->Ctx();
    const QString clave = ventana_->ClaveItemPulsado();
    if (clave == frmPrincipal::kClavePeriodo)
        return ctx.ConexionPeriodo;
    return clave == frmPrincipal::kClaveHoy ? ctx.ConexionHoy : ctx.ConexionActual;
}

void Principal::AbrePropiedades(Conexion &registro, QWidget *dueno)
{
    Contexto &ctx = app_->Ctx();
    if (!PropiedadesConexion(ctx, ServiciosConexionComunes(ctx, comunes_, &modales_), registro, dueno, &modales_))
        return;
    if (!ventana_ || !ventana_->isVisible())
        return;
    ventana_->ActualizaItem(registro.TipoConexion, CeldasDe(ctx, registro));
    // A new tariff is metered from now on, and shown in the status bar.
    if (EsFilaDeConexion(ventana_->ClaveItemPulsado().toStdString()) && !ctx.RelojEnMarcha)
        app_->EligeConexion(registro.Nombre);
}

// The tick runs while the viewer is open: a call or a new period may change the record then, so
// only the totals of the file as saved are taken, and only while the record still uses that file.
void Principal::AbreArchivoLlamadas()
{
    Contexto &ctx = app_->Ctx();
    Conexion &registro = RegistroDeFilaPulsada();
    const std::string archivo = registro.FicheroLog;
    const Fecha periodo = registro.PeriodoInicio;
    const auto totales = AbreVisorLlamadas(ctx, comunes_, archivo, ventana_.get(), &modales_);
    if (!totales || registro.FicheroLog != archivo || registro.PeriodoInicio != periodo)
        return;
    TomaTotales(*totales, registro);
    GuardarConexion(ctx, registro);
    ventana_->ActualizaItem(registro.TipoConexion, CeldasDe(ctx, registro));
}

bool Principal::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == ventana_.get() && evento->type() == QEvent::Close && cierre_ != Cierre::Cerrada) {
        // The close box while the icon is shown only hides the window. A second close while
        // the first one still asks waits for that answer.
        if (ventana_->OcultaEnVezDeCerrar(static_cast<QCloseEvent *>(evento)) || cierre_ == Cierre::Preguntando ||
            !Form_QueryUnload()) {
            evento->ignore();
            return true;
        }
    }
    return QObject::eventFilter(objeto, evento);
}

bool Principal::Form_QueryUnload()
{
    if (sesionTerminando_) {
        TerminaSinPreguntar();
        return true;
    }
    cierre_ = Cierre::Preguntando;
    if (!app_->PermiteCierre()) {
        // Unless the session ended while the question was up.
        if (cierre_ == Cierre::Preguntando)
            cierre_ = Cierre::Abierta;
        return false;
    }
    Cierra();
    FinPrograma();
    // A window hidden behind the icon is not the last one Qt sees closing.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    return true;
}

void Principal::Cierra()
{
    cierre_ = Cierre::Cerrada;
    // No more ticks while the program ends.
    disconnect(ventana_.get(), &frmPrincipal::Tic, nullptr, nullptr);
    ventana_->PonConMiniIcono(false);
    Configuracion &c = app_->Ctx().Configuracion;
    c.PosicionVentana = PosicionNormal(*ventana_, c.PosicionVentana);
    c.ListView = static_cast<std::int16_t>(ventana_->Vista());
    MostrarAyuda(ventana_.get(), kAyudaCerrar);
}

void Principal::TerminaSinPreguntar()
{
    if (cierre_ == Cierre::Cerrada || !ventana_)
        return;
    Cierra();
    app_->FinSesion();
    // The other windows are left as they are: closing one might ask something. Every event
    // loop ends, a message box's too.
    QCoreApplication::exit(0);
}

void Principal::FinPrograma()
{
    app_->FinPrograma();
    DescargaFormularios();
}

// Every other window of the program closes; one that refuses to close ends the round.
void Principal::DescargaFormularios()
{
    QList<QPointer<QWidget>> ventanas;
    for (QWidget *ventana : QApplication::topLevelWidgets()) {
        const Qt::WindowType tipo = ventana->windowType();
        if (ventana != ventana_.get() && (tipo == Qt::Window || tipo == Qt::Dialog || tipo == Qt::Tool))
            ventanas << ventana;
    }
    for (const QPointer<QWidget> &ventana : ventanas)
        if (ventana && !ventana->close())
            break;
}

} // namespace telvimar
