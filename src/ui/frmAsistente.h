#pragma once

#include "platform/reloj.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QToolButton;
class QWidget;

namespace telvimar {

struct Contexto;
class DialogosComunes;
class Modales;
class MonitorRAS;

// The windows of other parts the wizard opens. One left empty leaves its button disabled.
struct ServiciosAsistente {
    // "Nuevo...": the dial-up network's new-entry dialog, owned by the wizard.
    std::function<void(QWidget *dueno)> NuevaEntradaRAS;
    // The calendar, on `inicial`; nothing when the user cancels.
    std::function<std::optional<Fecha>(QWidget *dueno, Fecha inicial)> EligeFecha;
    // The open-file dialog on `ruta`; "" when the user cancels.
    std::function<std::string(QWidget *dueno, const std::string &ruta)> ElegirArchivo;
};

// The new-connection wizard: welcome, kind, name with tariff and number, then the billing
// period and the call file. Nothing is stored until Finalizar, which writes the record, makes
// its first call file and makes it the current connection; the dialog is then accepted.
class frmAsistente final : public QDialog {
    Q_OBJECT
public:
    // `seleccionaATR`: the dial-up entry to preselect ("" for none).
    frmAsistente(Contexto &ctx, MonitorRAS &monitor, ServiciosAsistente servicios = {},
                 const std::string &seleccionaATR = {}, QWidget *parent = nullptr);

    int Pagina() const { return pagina_; }
    std::uint8_t TipoConexion() const { return tipo_; }

private:
    void CreaControles();
    QWidget *CreaTipos();
    QWidget *CreaDatos();
    QWidget *CreaLog();
    void MuestraPagina(int pagina);
    void MuestraDatos();
    bool MuestraLog();
    void Finaliza();
    void Siguiente();
    void Atras();
    void EligeTipo(std::uint8_t tipo);
    // Refills the dial-up entries, keeping the one selected (or `preferida`) when it is still there.
    void LlenaEntradas(const QString &preferida);
    void CompruebaEntradas();
    void NuevaEntrada();
    void EligeFecha();
    void EligeArchivo();
    void AvisaSinEntradas();
    QString NombreElegido() const;
    QString CaptionAsistente(const QString &nombre) const;

    Contexto &ctx_;
    MonitorRAS &monitor_;
    ServiciosAsistente servicios_;
    int pagina_ = 0;
    std::uint8_t tipo_ = 4;

    QLabel *imgAsist_ = nullptr;
    std::array<QLabel *, 2> lbl_{};
    QGroupBox *fraTipoConexion_ = nullptr;
    std::array<QRadioButton *, 8> optTipoConexion_{};
    std::array<QToolButton *, 8> imgTipoConexion_{};
    QWidget *picDatos_ = nullptr;
    QLabel *lblNombre_ = nullptr;
    QLineEdit *txtNombre_ = nullptr;
    QComboBox *cboConexionesRAS_ = nullptr;
    QPushButton *cmdNuevaRAS_ = nullptr;
    QComboBox *cboTarifa_ = nullptr;
    QLabel *lblNumeroTelefono_ = nullptr;
    QLineEdit *txtNumeroTelefono_ = nullptr;
    QWidget *picLog_ = nullptr;
    QLineEdit *txtPeriodoInicio_ = nullptr;
    QToolButton *imgCalendario_ = nullptr;
    QLineEdit *txtNumeroPeriodos_ = nullptr;
    QScrollBar *vsNumeroPeriodos_ = nullptr;
    QComboBox *cboPeriodoDuracion_ = nullptr;
    QLineEdit *txtFicheroLog_ = nullptr;
    QPushButton *cmdFicheroLog_ = nullptr;
    QPushButton *cmdAtras_ = nullptr;
    QPushButton *cmdSiguiente_ = nullptr;
    QPushButton *cmdCancelar_ = nullptr;
};

// The calendar and the "..." of the call file on the program's own date picker and file
// dialog. "Nuevo..." is left to whoever has the dial-up network's new-entry dialog.
ServiciosAsistente ServiciosComunes(const Reloj &reloj, DialogosComunes &dialogos);

// Opens the wizard modally over `dueno` (centred on the screen without one), on the dial-up
// entry `entrada` when not empty. True when it created a connection. With `modales` it is
// shown as the program shows every modal window, centred on the screen.
bool AbreAsistente(Contexto &ctx, MonitorRAS &monitor, const ServiciosAsistente &servicios, QWidget *dueno,
                   const std::string &entrada = {}, Modales *modales = nullptr);

// The wizard of a first run, for Contexto::AsistentePrimeraEjecucion: the dial-up engine is made
// when dial-up networking is there, and the wizard opens with no entry preselected.
std::function<void()> AsistentePrimeraEjecucion(Contexto &ctx, MonitorRAS &monitor, ServiciosAsistente servicios);

} // namespace telvimar
