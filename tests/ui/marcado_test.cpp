#include "apoyo/entrada_simulada.h"
#include "apoyo/motor_prueba.h"
#include "config/configuracion.h"
#include "config/regedit.h"
#include "control/opciones.h"
#include "dialup/monitorras.h"
#include "ui/frmConectando.h"
#include "ui/frmEntradaSimulada.h"
#include "ui/frmInfoConexion.h"
#include "ui/frmLogon.h"
#include "ui/ventanasatr.h"
#include "ui/ventanaslinea.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <memory>

namespace telvimar {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;
using namespace std::chrono_literals;

const std::string kTratando = "Tratando de conectarse al dispositivo: Módem estándar, Tipo: modem ...";
const std::string kConectadoDispositivo = "Conectado al dispositivo: Módem estándar, Tipo: modem";
const std::string kVerificando = "Verificando el nombre de usuario y la contraseña...";

// What the progress window showed while it was open.
struct Seguimiento {
    std::vector<std::string> lineas;
    std::string estado;
    std::vector<int> iconos;
    bool timerActivo = true;
    int ticks = 0;
};

// Dials through the call controller's Conectar over a simulated network in a fresh folder, with
// the whole engine on a real hive, a manual clock and scripted message boxes. The modal windows
// run here: the test answers the logon dialog, and drives the progress window's 500 ms timer
// and the main window's one-second tick, as the program's timers fire inside the modal loop.
class Marcado : public ::testing::Test {
protected:
    void SetUp() override
    {
        m.Tarifa("Normal");
        ASSERT_TRUE(CrearConexion(ctx, "Telvim", TipoPeriodo));
        ASSERT_TRUE(CrearConexion(ctx, "Hoy", TipoHoy));
        m.Ajuste("Conexiones\\Telvim", "FicheroLog", (m.dir / "Telvim.LOG").string());
        m.Arranca();
        ASSERT_NE(monitor.Motor(), nullptr);
        red = dynamic_cast<RedSimulada *>(monitor.Backend());
        ASSERT_NE(red, nullptr);
        GanchosMarcado ganchos;
        ganchos.MarcaCodigosInicio = [this] { eventos.push_back("codigos inicio"); };
        ventanas = std::make_unique<VentanasATR>(ctx, monitor, std::move(ganchos),
                                                 [this](QDialog &d, QWidget *) { return Ejecuta(d); });
        ventanas->Une(m.control, nullptr);
        m.control.Ganchos().MarcaCodigosFin = [this] { eventos.push_back("codigos fin"); };
        m.sup.sucesos.clear();
    }

    // A phonebook entry and the dial-up connection of the same name.
    void Nueva(const std::string &nombre, std::uint32_t falla = 0, const std::string &usuario = "pepe")
    {
        ASSERT_EQ(red->AgregaEntrada(prueba::Entrada(nombre, "0909", falla, usuario)), kRasCorrecto) << red->Detalle();
        m.NuevaConexion(nombre, TipoRAS, "Normal", (m.dir / (nombre + ".LOG")).string());
    }

    // Conectar on that connection, as the main window's button does.
    void Conecta(const std::string &nombre)
    {
        ASSERT_TRUE(ActivaConexion(ctx, nombre));
        m.control.Conectar(ctx.ConexionActual);
    }

    // The start button hangs up the call, and the next tick stops it.
    void Cuelga()
    {
        m.control.cmdInicio_Click();
        m.Segundo();
        ASSERT_FALSE(ctx.RelojEnMarcha);
    }

    int Ejecuta(QDialog &dialogo)
    {
        if (auto *logon = qobject_cast<frmLogon *>(&dialogo)) {
            logon->show();
            alLogon(*logon);
            return logon->result();
        }
        if (auto *conectando = qobject_cast<frmConectando *>(&dialogo))
            return Sigue(*conectando);
        if (otroDialogo) {
            dialogo.show();
            return otroDialogo(dialogo);
        }
        ADD_FAILURE() << "unexpected dialog " << dialogo.objectName().toStdString();
        return QDialog::Rejected;
    }

    int Sigue(frmConectando &c)
    {
        c.show();
        handleMarcado = monitor.ConexionMarcada();
        seguido.emplace();
        while (c.isVisible() && seguido->ticks < 60) {
            m.p.reloj.Avanza(std::chrono::milliseconds(frmConectando::kIntervaloMs));
            ++seguido->ticks;
            if (seguido->ticks % 2 == 0)
                m.control.Tick();
            if (duranteMarcado)
                duranteMarcado(c, seguido->ticks);
            if (!c.isVisible())
                break;
            c.Timer1_Timer();
            seguido->iconos.push_back(c.IconoActual());
        }
        for (int i = 0; i < c.lstEstado()->count(); ++i)
            seguido->lineas.push_back(c.lstEstado()->item(i)->text().toStdString());
        seguido->estado = c.lblEstado()->text().toStdString();
        seguido->timerActivo = c.Timer1Activo();
        return c.result();
    }

    ParametrosMarcadoRAS Guardados(const std::string &entrada)
    {
        ParametrosMarcadoRAS p;
        p.entrada = entrada;
        bool devuelta = false;
        EXPECT_EQ(red->LeeParametrosMarcado(p, devuelta), kRasCorrecto);
        return p;
    }

    prueba::MotorPrueba m;
    Contexto &ctx = m.ctx;
    DialogosGuionados &dialogos = m.p.dialogos;
    MonitorRAS &monitor = m.monitor;
    RedSimulada *red = nullptr;
    std::unique_ptr<VentanasATR> ventanas;

    std::function<void(frmLogon &)> alLogon = [](frmLogon &l) { l.cmdAceptar()->click(); };
    std::function<void(frmConectando &, int tick)> duranteMarcado;
    std::function<int(QDialog &)> otroDialogo;
    std::vector<std::string> eventos;
    std::optional<Seguimiento> seguido;
    HandleRAS handleMarcado = 0;
};

TEST_F(Marcado, ElDialogoDeConexionMuestraLaEntrada)
{
    Nueva("Infovia");
    ASSERT_EQ(red->GuardaParametrosMarcado({"Infovia", "", "", "pepe", "secreta", ""}, false), kRasCorrecto);
    ctx.Configuracion.GuardarContraseñas = true;
    alLogon = [](frmLogon &l) {
        EXPECT_EQ(l.windowTitle(), QStringLiteral("Conectar a Infovia"));
        EXPECT_EQ(l.NombreConexionRAS(), "Infovia");
        EXPECT_EQ(l.txtNombre()->text(), QStringLiteral("pepe"));
        EXPECT_EQ(l.txtContrasena()->text(), QStringLiteral("secreta"));
        EXPECT_EQ(l.txtContrasena()->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(l.chkGuardarContrasena()->isChecked());
        EXPECT_EQ(l.chkGuardarContrasena()->text(), QStringLiteral("&Guardar contraseña"));
        EXPECT_EQ(l.cmdAceptar()->text(), QStringLiteral("Aceptar"));
        EXPECT_TRUE(l.cmdAceptar()->isDefault());
        EXPECT_EQ(l.cmdCancelar()->text(), QStringLiteral("Cancelar"));
        EXPECT_EQ(l.cmdEditarConexion()->text(), QStringLiteral("&Editar la Conexión..."));
        // No connection properties dialog to open yet.
        EXPECT_FALSE(l.cmdEditarConexion()->isEnabled());
        l.cmdCancelar()->click();
    };
    Conecta("Infovia");
    EXPECT_FALSE(seguido) << "cancelling the logon dials nothing";
    EXPECT_TRUE(m.ConexionesActivas().empty());
    EXPECT_TRUE(eventos.empty());
    EXPECT_TRUE(dialogos.Mostrados().empty());
}

TEST_F(Marcado, ElBotonEditarAbreLasPropiedadesSobreElDialogo)
{
    Nueva("Infovia");
    std::vector<void *> duenos;
    ventanas->Ganchos().PropiedadesConexion = [&](void *d) { duenos.push_back(d); };
    frmLogon *visto = nullptr;
    alLogon = [&](frmLogon &l) {
        visto = &l;
        ASSERT_TRUE(l.cmdEditarConexion()->isEnabled());
        l.cmdEditarConexion()->click();
        QTest::keyClick(&l, Qt::Key_Escape);
        EXPECT_FALSE(l.isVisible());
    };
    Conecta("Infovia");
    EXPECT_THAT(duenos, ElementsAre(static_cast<QWidget *>(visto)));
    EXPECT_FALSE(seguido);
}

// The states follow each other as the dial progresses; at "Conectado" the window closes by
// itself with the connected picture, and the call, metered since authentication, goes on.
TEST_F(Marcado, UnaLlamadaQueConectaCierraLaVentanaAlConectar)
{
    Nueva("Infovia");
    bool detallesProbados = false;
    duranteMarcado = [&](frmConectando &c, int tick) {
        if (tick != 1)
            return;
        EXPECT_EQ(c.windowTitle(), QStringLiteral("Conectando con Infovia"));
        EXPECT_EQ(c.cmdDetalles()->text(), QStringLiteral("&Detalles >>"));
        EXPECT_FALSE(c.ConDetalles());
        EXPECT_FALSE(c.lstEstado()->isVisibleTo(&c));
        const int alto = c.height();
        c.cmdDetalles()->click();
        EXPECT_TRUE(c.ConDetalles());
        EXPECT_TRUE(c.lstEstado()->isVisibleTo(&c));
        EXPECT_EQ(c.cmdDetalles()->text(), QStringLiteral("<< &Detalles"));
        EXPECT_GE(c.height(), alto + c.lstEstado()->height());
        c.ConDetalles(true);
        EXPECT_TRUE(c.ConDetalles());
        detallesProbados = true;
    };
    Conecta("Infovia");
    ASSERT_TRUE(seguido);
    EXPECT_TRUE(detallesProbados);
    EXPECT_THAT(seguido->lineas, ElementsAre(kTratando, kConectadoDispositivo, kVerificando,
                                             "Verificado el nombre de usuario y la contraseña",
                                             "Red completamente configurada", "Conectado"));
    EXPECT_EQ(seguido->estado, "Estado: Conectado");
    EXPECT_EQ(seguido->ticks, 12) << "connected 6 s after the dial";
    EXPECT_THAT(seguido->iconos, ElementsAre(51, 52, 53, 54, 53, 52, 51, 51, 52, 53, 54, 55));
    EXPECT_FALSE(seguido->timerActivo);

    EXPECT_TRUE(dialogos.Mostrados().empty());
    EXPECT_EQ(monitor.ConexionMarcada(), handleMarcado);
    ASSERT_EQ(m.ConexionesActivas().size(), 1u);

    // The tick has metered the call since authentication; the light turned green on connecting.
    EXPECT_THAT(m.sup.Sucesos("Semaforo"), ElementsAre("Semaforo 1", "Semaforo 1", "Semaforo 2"));
    ASSERT_TRUE(ctx.RelojEnMarcha);
    EXPECT_EQ(ctx.ConexionActual.Nombre, "Infovia");
    EXPECT_EQ(m.sup.captionInicio, "Desconectar");
    m.Segundos(180);
    EXPECT_TRUE(ctx.RelojEnMarcha);
    EXPECT_EQ(ctx.PasosLlamada, 3) << "two initial steps and one after the first cycle";
    // From authentication (3 s into the dial) with its 15 s of negotiation, plus 3 s and 180 s.
    EXPECT_EQ(m.sup.textoReloj, "00:03:18");
    EXPECT_EQ(m.sup.semaforo, 2);
    EXPECT_THAT(eventos, ElementsAre("codigos inicio"));

    Cuelga();
    EXPECT_TRUE(m.ConexionesActivas().empty());
    EXPECT_EQ(monitor.ConexionMarcada(), 0u);
    EXPECT_EQ(m.Guardada("Infovia").NumeroLlamadas, 1);
    EXPECT_THAT(eventos, ElementsAre("codigos inicio", "codigos fin"));
}

// The line-service codes go around the program's own dial-up connection, as chosen, dialed as
// bare numbers on the simulated network; another program's connection gets none.
TEST_F(Marcado, LosCodigosRodeanLaConexionPropiaYNoLaDeOtroPrograma)
{
    Nueva("Infovia");
    Configuracion &cfg = ctx.Configuracion;
    cfg.LlamadaEnEsperaIniVal = 2;
    cfg.ContestadorIniVal = 2;
    cfg.LlamadaEnEsperaFinVal = 0;
    cfg.ContestadorFinVal = 1;
    VentanasLinea linea(ctx, monitor, [](QDialog &, QWidget *) { return QDialog::Rejected; });
    linea.Une(m.control, ventanas->Ganchos(), nullptr);
    std::vector<std::string> marcados;
    linea.FijaPausa([&] {
        for (const ConexionSimulada &c : m.ConexionesActivas())
            if (c.entrada.empty() && (marcados.empty() || marcados.back() != c.numero))
                marcados.push_back(c.numero);
        m.p.reloj.Avanza(100ms);
    });
    dialogos.Responde(Boton::Si);
    dialogos.Responde(Boton::No);

    Conecta("Infovia");
    ASSERT_TRUE(ctx.RelojEnMarcha);
    EXPECT_THAT(marcados, ElementsAre("#43#"));
    ASSERT_EQ(m.ConexionesActivas().size(), 1u) << "the code's dial was hung up";
    Cuelga();
    EXPECT_THAT(marcados, ElementsAre("#43#", "*43#"));
    EXPECT_TRUE(m.ConexionesActivas().empty());

    const HandleRAS otro = m.MarcaOtroPrograma("Infovia");
    m.Segundos(10);
    ASSERT_TRUE(ctx.RelojEnMarcha);
    m.CortaLinea(otro);
    m.Segundos(5);
    ASSERT_FALSE(ctx.RelojEnMarcha);
    EXPECT_THAT(marcados, ElementsAre("#43#", "*43#"));
    ASSERT_EQ(dialogos.Mostrados().size(), 2u);
    EXPECT_EQ(dialogos.Mostrados()[1].texto, "¿ Desea desactivar el Contestador marcando #10# ?");
}

// A dial of the program's own that connects is still the program's to hang up, whether or
// not a call is metered on it: only a failed or cancelled dial is forgotten.
TEST_F(Marcado, UnaConexionPropiaSinMedirSigueSiendoPropia)
{
    const std::pair<const char *, std::function<void()>> casos[] = {
        {"modo manual", [this] { m.control.Modo(ModoManual); }},
        {"sin control de llamadas", [this] { m.control.HabilitarControlLlamadas(false); }},
    };
    for (const auto &[nombre, prepara] : casos) {
        SCOPED_TRACE(nombre);
        const std::string entrada = std::string("Entrada ") + nombre;
        Nueva(entrada);
        seguido.reset();
        prepara();
        Conecta(entrada);
        ASSERT_TRUE(seguido);
        ASSERT_EQ(seguido->lineas.back(), "Conectado");
        EXPECT_FALSE(ctx.RelojEnMarcha);
        ASSERT_EQ(m.ConexionesActivas().size(), 1u);
        EXPECT_NE(handleMarcado, 0u);
        EXPECT_EQ(monitor.ConexionMarcada(), handleMarcado);
        red->Cuelga(handleMarcado);
        m.control.HabilitarControlLlamadas(true);
        m.control.Modo(ModoATR);
    }
}

// However a dial fails, the line is hung up, the light goes out, a call metered meanwhile is
// stopped, the user is told why, and the line-service codes for the end are dialed.
TEST_F(Marcado, UnaLlamadaQueFallaSeCuelgaYSeExplica)
{
    struct Caso {
        const char *nombre;
        std::uint32_t falla;
        bool cuelgaOtro;  // another program hangs the line up halfway
        std::string ultimaLinea;
        std::string mensaje;
        bool detenida;
    };
    const std::string noEsPosible =
        "No es posible establecer la conexión de Acceso telefónico a redes.\nCompruebe la configuración.\n\nError ";
    const Caso casos[] = {
        {"Sin módem", 630, false, "El módem no responde.",
         "El equipo no está recibiendo respuesta desde el módem.\nCerciórese de que el módem esté enchufado y, si "
         "fuera necesario, apáguelo y vuelva encenderlo.",
         false},
        {"Clave mala", 691, false, "El nombre de usuario o la contraseña no son válidos en el servidor remoto.",
         noEsPosible + "691: El nombre de usuario o la contraseña no son válidos en el servidor remoto.", true},
        {"Colgada", 0, true, "Tratando de conectarse al dispositivo: No Disponible, Tipo: No Disponible ...",
         noEsPosible + "6: Error No esperado (6). Compurebe el estado de modem.", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        Nueva(c.nombre, c.falla);
        eventos.clear();
        m.sup.sucesos.clear();
        seguido.reset();
        frmConectando *ventana = nullptr;
        duranteMarcado = [&](frmConectando &v, int tick) {
            ventana = &v;
            if (c.cuelgaOtro && tick == 3)
                red->Cuelga(monitor.ConexionMarcada());
        };
        // A tick inside the message box's own loop would tell the failure again and again.
        dialogos.AlMostrar = [&](const Mensaje &) {
            ASSERT_TRUE(ventana);
            EXPECT_FALSE(ventana->Timer1Activo()) << "no tick while the failure is on screen";
        };
        const std::size_t antes = dialogos.Mostrados().size();
        Conecta(c.nombre);
        dialogos.AlMostrar = nullptr;
        ASSERT_TRUE(seguido);
        ASSERT_FALSE(seguido->lineas.empty());
        EXPECT_EQ(seguido->lineas.back(), c.ultimaLinea);
        EXPECT_EQ(seguido->estado, "Estado: " + c.ultimaLinea);
        EXPECT_FALSE(seguido->timerActivo);
        ASSERT_EQ(dialogos.Mostrados().size(), antes + 1);
        const Mensaje &aviso = dialogos.Mostrados().back();
        EXPECT_EQ(aviso.texto, c.mensaje);
        EXPECT_EQ(aviso.titulo, "Acceso telefónico a redes");
        EXPECT_EQ(aviso.icono, Icono::Aviso);

        EXPECT_TRUE(m.ConexionesActivas().empty()) << "the line is hung up";
        EXPECT_FALSE(ctx.RelojEnMarcha);
        EXPECT_EQ(monitor.ConexionMarcada(), 0u);
        // The light: the progress window's, the tick's at authentication, then out.
        if (c.detenida)
            EXPECT_THAT(m.sup.Sucesos("Semaforo"), ElementsAre("Semaforo 1", "Semaforo 1", "Semaforo 0", "Semaforo 0"));
        else
            EXPECT_THAT(m.sup.Sucesos("Semaforo"), ElementsAre("Semaforo 1", "Semaforo 0"));
        // A call metered meanwhile is stopped, which dials the codes for the end; the logon
        // dialog dials them again once nothing is metered.
        std::vector<std::string> esperados = {"codigos inicio", "codigos fin"};
        if (c.detenida)
            esperados.push_back("codigos fin");
        EXPECT_THAT(eventos, ElementsAreArray(esperados));
    }
}

// Dialing an entry that is already dialing fails at once: no progress window, and the service's
// own text under its code.
TEST_F(Marcado, UnMarcadoQueFallaAlEmpezarSeMuestraConSuCodigo)
{
    Nueva("Infovia");
    const HandleRAS otro = m.MarcaOtroPrograma("Infovia");
    Conecta("Infovia");
    EXPECT_FALSE(seguido);
    ASSERT_EQ(dialogos.Mostrados().size(), 1u);
    EXPECT_EQ(dialogos.Mostrados()[0].texto, "El puerto ya está abierto.");
    EXPECT_EQ(dialogos.Mostrados()[0].titulo, "Error: 602");
    EXPECT_EQ(dialogos.Mostrados()[0].icono, Icono::Error);
    EXPECT_FALSE(monitor.Motor()->ErrorPendiente());
    EXPECT_EQ(monitor.Motor()->RASError().ErrorNumber(), 0u);
    EXPECT_THAT(eventos, ElementsAre("codigos inicio", "codigos fin"));
    ASSERT_EQ(m.ConexionesActivas().size(), 1u) << "the other dial goes on";
    EXPECT_EQ(m.ConexionesActivas()[0].handle, otro);
}

// Cancelar, the close box and Esc all hang up at once and say so; the window closes at the next
// tick with the light out, and nothing is reported. A line already gone is told with the
// service's code 6, and the dial is cancelled all the same.
TEST_F(Marcado, UnaLlamadaCanceladaSeCuelgaYLaVentanaSeCierraAlSiguienteTic)
{
    enum class Via { Boton, Cierre, Escape, YaColgada };
    const std::pair<Via, const char *> vias[] = {
        {Via::Boton, "Cancelar"}, {Via::Cierre, "cierre"}, {Via::Escape, "Esc"}, {Via::YaColgada, "ya colgada"}};
    for (const auto &[via, nombre] : vias) {
        SCOPED_TRACE(nombre);
        const std::string entrada = std::string("Entrada ") + nombre;
        Nueva(entrada);
        eventos.clear();
        m.sup.sucesos.clear();
        seguido.reset();
        bool siguioAbierta = false;
        const std::size_t antes = dialogos.Mostrados().size();
        duranteMarcado = [&, via = via](frmConectando &c, int tick) {
            if (tick == 3) {
                switch (via) {
                case Via::Boton: c.cmdCancelar()->click(); break;
                case Via::Cierre: c.close(); break;
                case Via::Escape: QTest::keyClick(&c, Qt::Key_Escape); break;
                case Via::YaColgada:
                    red->Cuelga(monitor.ConexionMarcada());
                    dialogos.AlMostrar = [&c](const Mensaje &) {
                        EXPECT_FALSE(c.Timer1Activo()) << "no tick while the failure is on screen";
                    };
                    c.cmdCancelar()->click();
                    dialogos.AlMostrar = nullptr;
                    break;
                }
                siguioAbierta = c.isVisible();
                EXPECT_EQ(c.lblEstado()->text(), QStringLiteral("Estado: Desconectando..."));
                EXPECT_EQ(c.lstEstado()->item(c.lstEstado()->count() - 1)->text(), QStringLiteral("Desconectando..."));
                EXPECT_TRUE(m.ConexionesActivas().empty()) << "hung up at once";
            }
        };
        Conecta(entrada);
        ASSERT_TRUE(seguido);
        EXPECT_TRUE(siguioAbierta);
        EXPECT_EQ(seguido->ticks, 3) << "the cancel came just before tick 3, which closes the window";
        EXPECT_FALSE(seguido->timerActivo);
        EXPECT_EQ(seguido->lineas.back(), "Desconectando...");
        EXPECT_THAT(eventos, ElementsAre("codigos inicio", "codigos fin"));
        EXPECT_THAT(m.sup.Sucesos("Semaforo"), ElementsAre("Semaforo 1", "Semaforo 0"));
        EXPECT_EQ(monitor.ConexionMarcada(), 0u);
        if (via != Via::YaColgada) {
            EXPECT_EQ(dialogos.Mostrados().size(), antes);
            continue;
        }
        ASSERT_EQ(dialogos.Mostrados().size(), antes + 1);
        EXPECT_EQ(dialogos.Mostrados().back().titulo, "Error: 6");
        EXPECT_THAT(dialogos.Mostrados().back().texto, HasSubstr("\nActualice las Conexiones"));
    }
}

// The password goes to the dial-up service only when the user asks, and never to the program's
// settings: the one typed is kept, also on the first dial of an entry the service had none for.
TEST_F(Marcado, GuardarContrasenaLaDejaEnElServicioYNuncaEnElRegistro)
{
    const std::string clave = "Zq7-secreta";
    struct Caso {
        const char *entrada;
        bool guardar;
        bool conContrasena;  // the service holds a password for the entry
        std::string usuario;
        std::string contrasena;
    };
    const Caso casos[] = {
        {"No guarda", false, true, "pepe", "vieja"},
        {"Guarda", true, true, "juan", clave},
        {"Guarda sin clave previa", true, false, "juan", clave},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.entrada);
        Nueva(c.entrada);
        if (c.conContrasena) {
            ASSERT_EQ(red->GuardaParametrosMarcado({c.entrada, "", "", "pepe", "vieja", ""}, false), kRasCorrecto);
        }
        ctx.Configuracion.GuardarContraseñas = !c.guardar;
        alLogon = [&](frmLogon &l) {
            EXPECT_EQ(l.txtContrasena()->text().toStdString(), c.conContrasena ? "vieja" : "");
            l.txtNombre()->setText(QStringLiteral("juan"));
            l.txtContrasena()->setText(QString::fromStdString(clave));
            l.chkGuardarContrasena()->setChecked(c.guardar);
            l.cmdAceptar()->click();
        };
        Conecta(c.entrada);
        ASSERT_TRUE(seguido);
        EXPECT_EQ(ctx.Configuracion.GuardarContraseñas, c.guardar);
        const ParametrosMarcadoRAS p = Guardados(c.entrada);
        EXPECT_EQ(p.usuario, c.usuario);
        EXPECT_EQ(p.contrasena, c.contrasena);
        EXPECT_TRUE(dialogos.Mostrados().empty());

        GuardarOpciones(ctx);
        EXPECT_EQ(m.p.Lee("Conexiones", "GuardarContraseñas"), c.guardar ? "-1" : "0");
        EXPECT_THAT(ExportaRegedit(m.p.registro()), Not(HasSubstr(clave)));
        Cuelga();
    }
}

// A click on the clock shows the first active connection, with the speed's row only when the
// speed is known; with no connection it shows nothing.
TEST_F(Marcado, LaInformacionDeLaConexionEsLaDeLaPrimeraActiva)
{
    int abiertas = 0;
    std::map<frmInfoConexion::Caja, std::string> vistos;
    bool conVelocidad = false;
    std::string titulo;
    otroDialogo = [&](QDialog &d) {
        auto *info = qobject_cast<frmInfoConexion *>(&d);
        EXPECT_NE(info, nullptr);
        if (!info)
            return 0;
        ++abiertas;
        titulo = info->windowTitle().toStdString();
        for (int i = frmInfoConexion::Dispositivo; i <= frmInfoConexion::VelocidadTransmision; ++i) {
            const auto caja = static_cast<frmInfoConexion::Caja>(i);
            EXPECT_TRUE(info->Texto(caja)->isReadOnly());
            vistos[caja] = info->Texto(caja)->text().toStdString();
        }
        conVelocidad = info->MuestraVelocidad();
        return 0;
    };
    ventanas->MuestraInfoConexion(nullptr);
    EXPECT_EQ(abiertas, 0);

    Nueva("Infovia");
    Conecta("Infovia");
    ventanas->MuestraInfoConexion(nullptr);
    ASSERT_EQ(abiertas, 1);
    EXPECT_EQ(titulo, "Información de la Conexión Infovia");
    using C = frmInfoConexion;
    const std::map<C::Caja, std::string> esperados = {
        {C::Dispositivo, "Módem estándar"}, {C::TipoDispositivo, "modem"},   {C::EstadoConexion, "Conectado"},
        {C::EstacionTrabajo, "No Disponible"}, {C::DireccionIP, "10.64.0.2"}, {C::DireccionIPX, "No Disponible"},
        {C::LANA, " 0"},                      {C::VelocidadTransmision, ""},
    };
    EXPECT_EQ(vistos, esperados);
    EXPECT_FALSE(conVelocidad);

    monitor.VelocidadConexion("28800");
    ventanas->MuestraInfoConexion(nullptr);
    EXPECT_TRUE(conVelocidad);
    EXPECT_EQ(vistos[C::VelocidadTransmision], "28800");
}

// The simulated network's entry dialogs: a new entry is added once it is valid, the dialog
// saying what is wrong meanwhile; editing keeps the name; cancelling changes nothing.
TEST_F(Marcado, LosDialogosDeEntradaCreanYCambianEntradasDeLaRedSimulada)
{
    Nueva("Infovia");
    std::vector<std::string> problemas;
    std::function<void(frmEntradaSimulada &)> rellena;
    otroDialogo = [&](QDialog &d) {
        auto *e = qobject_cast<frmEntradaSimulada *>(&d);
        EXPECT_NE(e, nullptr);
        if (!e)
            return 0;
        rellena(*e);
        if (e->isVisible())
            problemas.push_back(e->lblProblema()->text().toStdString());
        return e->result();
    };
    QWidget dueno;
    rellena = [&](frmEntradaSimulada &e) {
        EXPECT_TRUE(e.txtNombre()->isEnabled());
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Nueva entrada de la red simulada"));
        EXPECT_EQ(e.parentWidget(), &dueno);
        e.txtNombre()->setText(QStringLiteral("Infovia"));
        e.txtNumero()->setText(QStringLiteral("055"));
        e.cmdAceptar()->click();
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(e.lblProblema()->text(), QStringLiteral("Ya existe la entrada Infovia"));
        e.txtNombre()->setText(QStringLiteral("Casa"));
        e.txtUsuario()->setText(QStringLiteral("ana"));
        e.cboFalla()->setCurrentIndex(e.cboFalla()->findData(630u));
        EXPECT_EQ(e.cboFalla()->currentText(), QStringLiteral("630: El módem no responde."));
        e.cmdAceptar()->click();
    };
    ventanas->NuevaEntrada(&dueno);
    PhoneEntries &entradas = monitor.Motor()->PhoneEntries();
    EXPECT_TRUE(problemas.empty());
    ASSERT_EQ(entradas.Count(), 2);
    EXPECT_EQ(entradas.Item(1).EntryName(), "Casa");
    EXPECT_EQ(entradas.Item(1).PhoneNumber(), "055");
    EXPECT_EQ(entradas.Item(1).UserName(), "ana");

    rellena = [&](frmEntradaSimulada &e) {
        EXPECT_FALSE(e.txtNombre()->isEnabled());
        EXPECT_EQ(e.txtNumero()->text(), QStringLiteral("055"));
        EXPECT_EQ(e.cboFalla()->currentData().toUInt(), 630u);
        e.txtNumero()->setText(QStringLiteral("917000000"));
        e.cboFalla()->setCurrentIndex(0);
        e.cmdAceptar()->click();
    };
    entradas.Item(1).EditEntry(nullptr);
    ASSERT_EQ(entradas.Count(), 2);
    EXPECT_EQ(entradas.Item(1).PhoneNumber(), "917000000");
    std::vector<EntradaSimulada> agenda;
    ASSERT_EQ(red->LeeAgenda(agenda), kRasCorrecto);
    EXPECT_EQ(agenda.at(1).falla, 0u);

    rellena = [](frmEntradaSimulada &e) {
        e.txtNombre()->setText(QStringLiteral("Otra"));
        e.txtNumero()->setText(QStringLiteral("1"));
        e.reject();
    };
    ventanas->NuevaEntrada(nullptr);
    EXPECT_EQ(entradas.Count(), 2);
    EXPECT_TRUE(dialogos.Mostrados().empty());

    // A network that can be read but not changed (its lock cannot be taken): the failure is
    // told in the service's words.
    std::filesystem::remove(red->Carpeta() / "bloqueo");
    std::filesystem::create_directory(red->Carpeta() / "bloqueo");
    rellena = [](frmEntradaSimulada &e) {
        e.txtNombre()->setText(QStringLiteral("Otra"));
        e.txtNumero()->setText(QStringLiteral("1"));
        e.cmdAceptar()->click();
    };
    ventanas->NuevaEntrada(nullptr);
    EXPECT_EQ(entradas.Count(), 2);
    ASSERT_EQ(dialogos.Mostrados().size(), 1u);
    EXPECT_EQ(dialogos.Mostrados()[0].titulo, "Error: 624");
    EXPECT_EQ(dialogos.Mostrados()[0].texto, "No se puede escribir en el archivo de la agenda telefónica.");
}

} // namespace
} // namespace telvimar
