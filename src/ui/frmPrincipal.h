#pragma once

#include "config/configuracion.h"
#include "control/superficie_principal.h"
#include "desktop/mini_icono.h"
#include "util/regional.h"

#include <QMainWindow>
#include <QPersistentModelIndex>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class QAction;
class QCloseEvent;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class QToolBar;

namespace telvimar {

class EtiquetaReloj;
class VistaConexiones;
class frmBarraFlotante;

// The program's main window: the call clock, the start button, the connection list, the toolbar,
// the status bar and every menu. It keeps no metering logic: the engine drives it through
// SuperficiePrincipal, and it reports what the user asks for through its signals.
class frmPrincipal final : public QMainWindow, public SuperficiePrincipal {
    Q_OBJECT
public:
    // What the user can ask for that the window does not do itself.
    enum class Orden {
        Conectar,             // connect, dial or start the selected connection
        Crear,                // the new-connection wizard
        Eliminar,             // delete the selected connection
        Propiedades,
        ArchivoLlamadas,
        Imprimir,
        Configuracion,
        Tarifas,
        TemasAyuda,
        BuscarAyuda,
        PaginaWeb,
        UsoAyuda,
        Consejo,
        AcercaDe,
        AyudaContextual,
        InformacionConexion,  // a click on the clock
        Resumen,              // the summary of the selected row's call files
    };
    Q_ENUM(Orden)

    // Settings the menus and the toolbar change.
    enum class Ajuste {
        VerBarraHerramientas,
        VerConexiones,
        VerBarraEstado,
        SiempreVisible,
        BarraFlotanteAlMinimizar,
        WinEstadoInicial,
        GuardarConfiguracionAlSalir,
        ListView,
    };
    Q_ENUM(Ajuste)

    // Keys and texts of the list's fixed rows.
    static inline const QString kClavePeriodo = QString::fromLatin1(kClaveFilaPeriodo);
    static inline const QString kClaveHoy = QString::fromLatin1(kClaveFilaHoy);
    static inline const QString kClaveNueva = QString::fromLatin1(kClaveFilaNueva);
    static inline const QString kTextoPeriodo = QStringLiteral("Periodo Actual");
    static inline const QString kTextoHoy = QStringLiteral("Hoy");
    static inline const QString kTextoNueva = QStringLiteral("Nueva Conexión");

    static constexpr int kPosicionesBarra = 14;

    // With the desktop's notification area.
    explicit frmPrincipal(QWidget *parent = nullptr);
    // With that notification area (a test's).
    explicit frmPrincipal(std::unique_ptr<AreaNotificacion> area, QWidget *parent = nullptr);
    ~frmPrincipal() override;

    // The program's settings from now on: the floating bar reads them and keeps its place and
    // always-on-top state in them. Until then the window has defaults of its own.
    void UsaConfiguracion(Configuracion &configuracion);
    // The program's count of open modal windows (ModalesAbiertos) from now on. The icon ignores
    // the mouse while it is above 0, or while Qt knows of a modal window.
    void UsaModalesAbiertos(std::int16_t &modalesAbiertos);
    bool HayModalesAbiertos() const;

    void PonVerBarraHerramientas(bool ver);
    // The connection list. Hidden, it fixes the window's height.
    bool VerInformacionConexion() const;
    void PonVerInformacionConexion(bool ver);
    void PonVerBarraEstado(bool ver);
    void PonGuardarConfiguracionAlSalir(bool guardar);
    bool SiempreVisible() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }
    void PonSiempreVisible(bool siempre);
    // On a platform where the desktop places the windows and decides which stays on top
    // (Wayland), "Siempre Visible" is greyed and says why, and the floating bar's place is not
    // saved: what the window is told there is not where the desktop put it.
    void AjustaAPlataforma(const QString &plataforma);
    bool BarraFlotanteAlMinimizar() const;
    // 0 normal, 1 minimised, 3 only the notification icon; any other value leaves the checks.
    void PonWinEstadoInicial(int estado);
    // The list's view as the setting ListView keeps it: 0 large icons, 1 small icons, 2 list,
    // 3 details. Presses the matching toolbar button.
    int Vista() const;
    void PonVista(int vista);

    // The setting AlConectar: what CambiaWinEstadoAlConectar does with the window.
    void PonAlConectar(int alConectar) { alConectar_ = alConectar; }
    // "Abrir Telvimar": the floating bar shown and focused while it is in use; otherwise the
    // window restored, shown and in front, the list focused.
    void Abre();
    // "Restaurar": the floating bar closed and the window restored.
    void RestaurarNormal();

    // The icon in the notification area. Switching it on without a notification area leaves
    // it off.
    bool ConMiniIcono() const { return conMiniIcono_; }
    void PonConMiniIcono(bool con);
    // The last title handed to the icon's tooltip.
    const std::string &TituloEnMiniIcono() const { return tituloEnMiniIcono_; }
    // A close from the window's own close box while the icon is shown only hides the window:
    // true when it did so and the close is to be cancelled.
    bool OcultaEnVezDeCerrar(QCloseEvent *evento);

    // The floating bar in place of the window. Closing it restores the window unless the icon
    // is shown and `restauraNormal` is false.
    bool BarraFlotante() const { return barra_ != nullptr; }
    void PonBarraFlotante(bool pon, bool restauraNormal = true);
    frmBarraFlotante *Barra() const { return barra_.get(); }

    // Place and size in twips, as the settings keep them. The width is the widest the window
    // may then be while the list is hidden.
    void ColocaVentana(int izquierda, int arriba, int ancho, int alto);
    // In pixels: the height while the list is hidden, and the widest width then allowed.
    int AlturaVentana() const { return alturaVentana_; }

    // Key of the row last clicked or selected by the program.
    QString ClaveItemPulsado() const;
    // Refreshes the selected row from its record.
    void ActualizaItem(int tipoConexion, const CeldasConexion &celdas);

    // The toolbar's button at a position from 1 to 14 (separators included).
    QAction *BotonBarra(int posicion) const;
    void HabilitaBotonBarra(int posicion, bool habilitado);

    // SuperficiePrincipal
    void PonCaptionInicio(const std::string &texto) override;
    std::string TextoInicio() const override;
    void HabilitaInicio(bool habilitado) override;
    bool InicioHabilitado() const override;
    void PonCaptionConectar(const std::string &texto) override;
    void PonPanel(Panel panel, const std::string &texto) override;
    std::string TextoPanel(Panel panel) const override;
    void PonSemaforo(int estado) override;
    void PonTextoReloj(const std::string &texto) override;
    std::string TextoReloj() const override;
    void PonColoresReloj(std::uint32_t fondo, std::uint32_t digitos) override;
    std::uint32_t ColorFondoReloj() const override;
    std::uint32_t ColorDigitosReloj() const override;
    bool RelojVisible() const override;
    void ActualizaListaConexiones(const FilasConexiones &filas, const std::string &conexionActual) override;
    void SeleccionaItem(const std::string &nombre) override;
    std::optional<FilaLista> FilaSeleccionada() const override;
    void EnfocaLista() override;
    void PonCelda(Fila fila, Columna columna, const std::string &texto) override;
    bool VistaDetalles() const override;
    void PonRelojEnMarcha(bool enMarcha) override;
    void PonControlHabilitado(bool habilitado) override;
    void ProgramaTick(std::int32_t ms) override;
    void HabilitaMenusConfiguracion(bool habilitados) override;
    void PulsaModo(int modo) override;
    void HabilitaModo(int modo, bool habilitado) override;
    void ExplicaModoBBS(const std::string &motivo) override;
    void HabilitaConexiones(bool habilitado) override;
    void PonTituloMinimizado(const std::string &titulo) override;
    void PonAvisoServicio(const std::string &texto) override;
    void PonCursorEspera(bool espera) override;
    void ProcesaMensajesPendientes() override;
    void CambiaWinEstadoAlConectar() override;
    bool BarraFlotanteVisible() const override { return BarraFlotante(); }
    void PonPanelBarra(std::string_view clave, const std::string &texto) override;
    void AjustaBarraFlotante() override;
    void CierraBarraFlotante() override;

signals:
    void OrdenPedida(frmPrincipal::Orden orden);
    void AjusteCambiado(frmPrincipal::Ajuste ajuste, int valor);
    void ModoElegido(int modo);
    void InicioPulsado();
    // HiTimer1, once a second while call detection is on.
    void Tic();
    // The user chose a connection's row, in the list or in the combo: it becomes the current one.
    void ConexionElegida(const QString &nombre);
    // The notification icon's "Habilitar" or "Deshabilitar": call detection on or off.
    void ControlLlamadasPedido(bool habilitar);
    // A help topic by its context number (a double click on the floating bar's panels).
    void AyudaPedida(int contexto);
    // "Abrir Telvimar" brought the window back with its list: the current connection's row
    // is to be chosen again, as a click would.
    void VentanaAbierta();

protected:
    void changeEvent(QEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void CreaMenus();
    void CreaBarra();
    void CreaControles();
    void CreaBarraEstado();
    void PonAyudaContextual();
    void CreaMenuMiniIcono();
    void CreaMenuBarraFlotante();
    QAction *NuevoItem(QMenu *menu, const char *nombre, const QString &texto);
    QAction *NuevoItem(QMenu *menu, const char *nombre, const QString &texto, Orden orden);
    QMenu *NuevoMenu(QMenu *padre, const char *nombre, const QString &texto);
    QAction *Item(const char *nombre) const;
    void Habilita(QAction *accion, bool habilitado);
    void Pide(Orden orden);

    void EligeModo(int modo);
    void MuestraParte(QWidget *parte, bool ver);
    int AlturaDe(QWidget *parte);
    void AplicaLimites();

    void AlPulsarFila(const QModelIndex &fila);
    void AlActivarFila();
    void AlPedirMenu(const QPoint &donde);
    void PreparaMenuConexion();
    void PreparaMenuOpciones();
    void AlPulsarColumna(int columna);
    void OrdenConectar();
    void OrdenEliminar();
    void OrdenPropiedades();
    void AlRatonIcono(RatonIcono raton);
    void PreparaMenuMiniIcono();
    void ConectarDesdeMenu(bool desdeIcono);
    void CerrarBarraFlotante();
    void PonSiempreVisibleBarra(bool siempre);
    QString NombreConexionActual() const;

    void MarcaItem(const QModelIndex &fila);
    QString ClaveItemSeleccionado() const;
    static bool EsConexion(const QString &clave);
    QString CeldaTarifa(const QModelIndex &fila) const;

    EtiquetaReloj *lblReloj_ = nullptr;
    QPushButton *cmdInicio_ = nullptr;
    QComboBox *cboConexiones_ = nullptr;
    VistaConexiones *livConexiones_ = nullptr;
    QToolBar *tbr_ = nullptr;
    std::array<QAction *, kPosicionesBarra> botones_{};
    std::array<QLabel *, 5> paneles_{};
    QLabel *avisoServicio_ = nullptr;
    QMenu *mnuOpcionesModo_ = nullptr;
    QMenu *mnupuConexion_ = nullptr;
    QMenu *mnuMiniIcono_ = nullptr;
    QMenu *mnuMiniIconoModo_ = nullptr;
    QMenu *mnuPUBarraFlotante_ = nullptr;
    QTimer *HiTimer1_ = nullptr;

    QPersistentModelIndex itemPulsado_;
    QPersistentModelIndex itemConexion_;
    int alturaVentana_ = 0;
    int anchoVentana_ = 0;
    bool relojEnMarcha_ = false;
    bool cursorEspera_ = false;
    int alConectar_ = 0;
    bool controlHabilitado_ = true;
    // Shared by every column of the list: each click on a header flips it.
    bool ordenAscendente_ = false;
    // How the list's numbers and dates are read when sorting by them.
    Regional regional_ = Regional::DelEntorno();
    QString tituloMinimizado_;
    int semaforo_ = 0;

    Configuracion configuracionPropia_;
    Configuracion *configuracion_ = &configuracionPropia_;
    std::int16_t modalesPropios_ = 0;
    std::int16_t *modalesAbiertos_ = &modalesPropios_;

    std::unique_ptr<AreaNotificacion> area_;
    // Made when the icon is first asked for: asking the desktop whether it has a notification
    // area takes a round trip that most starts, without the icon, need not wait for.
    std::optional<CTaskBar> taskBar_;
    bool conMiniIcono_ = false;
    bool colocaSusVentanas_ = true;
    bool menusConfiguracion_ = true;
    std::string tituloEnMiniIcono_;
    std::unique_ptr<frmBarraFlotante> barra_;
};

} // namespace telvimar
