#pragma once

#include "platform/dialogos.h"
#include "platform/lanzador.h"
#include "ui/dialogos_comunes.h"
#include "ui/frmAsistente.h"
#include "ui/frmPrincipal.h"
#include "ui/modales.h"

#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>
#include <memory>

namespace telvimar {

class Aplicacion;
struct Conexion;
class AreaNotificacion;
class frmSplash;
class InstanciaUnica;
class Portadora;
class ProgramasAlConectar;
class Sonido;
class VentanasATR;
class VentanasLinea;

// The desktop program from its start to its end: one copy per user, the splash, the main
// window over the engine, and the orderly end of the run when the main window closes.
class Principal final : public QObject {
    Q_OBJECT
public:
    struct Opciones {
        std::filesystem::path registro;  // the hive; empty for the default one
        QString carpetaInstancia;        // where copies of the program meet; empty for the runtime folder
        // The notification area the icon lives in; empty for the desktop's own.
        std::function<std::unique_ptr<AreaNotificacion>()> areaNotificacion;
        // A test's modem; null for the serial port the settings name.
        Portadora *modem = nullptr;
    };

    // With the program's own message boxes and sound.
    explicit Principal(Opciones opciones);
    // With a test's.
    Principal(Opciones opciones, Dialogos &dialogos, Sonido &sonido);
    ~Principal() override;

    // Start-up. True when the program runs on, its main window shown as the settings say;
    // false when it ends at once, with CodigoSalida() for the process.
    bool Main();
    int CodigoSalida() const { return codigoSalida_; }
    // The end asked from outside (a kill, the end of the desktop session): nothing is asked,
    // the settings are saved as at a normal exit, and a call in progress is left to the next
    // start, which takes it up again or ends it.
    void TerminaSinPreguntar();

    // Null until start-up has made them.
    frmPrincipal *Ventana() const { return ventana_.get(); }
    Aplicacion *App() const { return app_.get(); }
    // How the program's modal windows are shown.

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    Principal(Opciones opciones, Dialogos *dialogos, Sonido *sonido);

    bool Arranca();
    void PreparaVentanas();
    void MuestraPresentacion();
    void CargaVentana();
    void MuestraVentana();
    void ConectaVentana();
    void AplicaAjuste(frmPrincipal::Ajuste ajuste, int valor);
    void AtiendeOrden(frmPrincipal::Orden orden);
    void MuestraTip();
    void AbreAcercaDe();
    void AbreInfoSistema(QWidget *sobre);
    // The record of the row last clicked: the period's for "Periodo Actual", today's for "Hoy",
    // else ConexionActual.
    Conexion &RegistroDeFilaPulsada();
    void AbreArchivoLlamadas();
    // Call detection as the main window switches it round a modal window.
    InterruptorControl Interruptor();
    // The options dialog, and what its settings change in the running program afterwards.
    void AbreOpciones();
    void AbrePropiedades(Conexion &registro, QWidget *dueno);
    void Avisa(const std::string &texto, Icono icono);
    bool Form_QueryUnload();
    // What every end does first: no more ticks, the window's placement and view kept.
    void Cierra();
    void FinPrograma();
    void DescargaFormularios();

    Opciones opciones_;
    Modales modales_;
    DialogosComunesQt comunes_;
    ServiciosAsistente servicios_;
    std::unique_ptr<Dialogos> dialogosPropios_;
    std::unique_ptr<Sonido> sonidoPropio_;
    Dialogos *dialogos_;
    Sonido *sonido_;
    std::unique_ptr<InstanciaUnica> instancia_;
    // Outlive the controller that calls them: a call ended as the program ends still closes them.
    Lanzador lanzador_;
    std::unique_ptr<ProgramasAlConectar> programas_;
    std::unique_ptr<Aplicacion> app_;
    std::unique_ptr<VentanasATR> ventanasATR_;
    std::unique_ptr<VentanasLinea> ventanasLinea_;
    std::unique_ptr<frmSplash> splash_;
    std::unique_ptr<frmPrincipal> ventana_;
    enum class Cierre { Abierta, Preguntando, Cerrada } cierre_ = Cierre::Abierta;
    int codigoSalida_ = 0;
    // The session manager asked for the data: what follows is the session's end.
    bool sesionTerminando_ = false;
};

} // namespace telvimar
