#pragma once

#include "config/configuracion.h"
#include "ui/modales.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;

namespace telvimar {

struct Contexto;
class DialogosComunes;
class EtiquetaReloj;
class PaginaProgramas;
class Sonido;

// The options dialog: five pages of settings. Every control writes its setting in memory the
// moment it changes; Aceptar and the close box keep the changes, Cancelar and Escape put back
// what the settings held when the dialog opened. Nothing reaches the hive here: the settings
// are saved at exit.
class frmOpciones final : public QDialog {
    Q_OBJECT
public:
    frmOpciones(Contexto &ctx, DialogosComunes &comunes, Sonido &sonido, QWidget *parent = nullptr,
                Modales *modales = nullptr);
    ~frmOpciones() override;

    // The page shown, 1 to 5.
    int Pagina() const { return pagina_; }

public slots:
    // Closes, keeping the changes, unless a field is being taken or a typed number is refused.
    void accept() override;
    // Puts the settings back as they were when the dialog opened, and closes.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void hideEvent(QHideEvent *evento) override;

private:
    // A number chosen with a scroll bar beside its box, or typed into the box.
    struct CampoNumero {
        QLineEdit *caja = nullptr;
        QScrollBar *barra = nullptr;
        std::function<int()> lee;             // the setting, in the field's unit
        std::function<void(int)> escribe;
    };

    QWidget *CreaPaginaGeneral();
    QWidget *CreaPaginaPantalla();
    QWidget *CreaPaginaAvisos();
    QWidget *CreaPaginaLineas();
    CampoNumero &CreaCampoNumero(QWidget *padre, const char *nombre, int minimo, int maximo, int cifras,
                                 std::function<int()> lee, std::function<void(int)> escribe);
    QCheckBox *CreaCasilla(QWidget *padre, const char *nombre, const QString &texto, bool Configuracion::*ajuste);
    QLineEdit *CreaCaja(QWidget *padre, const char *nombre);
    QPushButton *CreaBotonBuscar(QWidget *padre, const char *nombre, QLineEdit *caja, std::function<void()> busca);

    void Carga();
    void CargaPuertos();
    void CargaSonidos();
    void CargaAviso();

    void CambiaPagina(int pagina);
    // The programs page became the one shown: its list is rebuilt and takes the focus.
    void AlMostrarProgramas();
    void HabilitaAvisos();
    void CambiaAvisoDespuesDe();
    void EscribeSonidos();
    void MuestraColoresReloj();
    void EligeColorReloj(bool digitos);

    // What a typed field holds becomes its setting; false when a number was refused.
    bool TomaNumero(CampoNumero &campo);
    void TomaCarpeta(QLineEdit *caja, std::string &ajuste);
    bool TomaCampos();
    // The box being typed in loses the focus without taking what it holds.
    void SueltaFoco();
    void BuscaEditor();
    void BuscaCarpeta(QLineEdit *caja, std::string &ajuste);
    void BuscaSonido(QLineEdit *caja);
    void PruebaSonido(QLineEdit *caja);

    Contexto &ctx_;
    DialogosComunes &comunes_;
    Sonido &sonido_;
    const Configuracion copiaOpciones_;
    int pagina_ = 1;
    // Set while a field is being taken: Aceptar waits for it.
    bool ocupado_ = false;
    // Set while the controls are filled from the settings, which they must not write back.
    bool cargando_ = false;

    QTabWidget *tabOpciones_ = nullptr;
    std::vector<std::unique_ptr<CampoNumero>> campos_;

    QButtonGroup *optPuerto_ = nullptr;
    CampoNumero *tiempoNegociacion_ = nullptr;
    CampoNumero *descartar_ = nullptr;
    QLineEdit *txtEditor_ = nullptr;
    QLineEdit *txtAyuda_ = nullptr;
    QLineEdit *txtLogs_ = nullptr;

    QComboBox *cboWinEstadoInicial_ = nullptr;
    QCheckBox *chkMinimizarBF_ = nullptr;
    QCheckBox *chkCerrarBF_ = nullptr;
    CampoNumero *actualizarLivConexiones_ = nullptr;
    EtiquetaReloj *lblReloj_ = nullptr;
    QMenu *mnuColor_ = nullptr;
    QCheckBox *chkColoresRelojSegunTarifa_ = nullptr;
    QComboBox *cboInicioConexion_ = nullptr;

    PaginaProgramas *picOpciones3_ = nullptr;

    QCheckBox *chkAlConectar_ = nullptr;
    QLineEdit *txtSonidoAlConectar_ = nullptr;
    QCheckBox *chkAlDesconectar_ = nullptr;
    QLineEdit *txtSonidoAlDesconectar_ = nullptr;
    QCheckBox *chkDespuesDe_ = nullptr;
    CampoNumero *despuesDe_ = nullptr;
    QRadioButton *opcAvisarDesconectar1_ = nullptr;
    QRadioButton *opcAvisarDesconectar2_ = nullptr;
    QLineEdit *txtSonidoDespuesDe_ = nullptr;
    QCheckBox *chkConfirmarDesconectar_ = nullptr;
    // Each sound box with its "..." and "Probar" buttons, enabled together.
    std::vector<std::pair<QLineEdit *, std::vector<QWidget *>>> botonesSonido_;

    QLineEdit *txtLlamadaEnEsperaIni_ = nullptr;
    // The line-service code boxes, each with its setting.
    std::vector<std::pair<QLineEdit *, std::string Configuracion::*>> cajasCodigo_;
};

// Opens the options modally over `dueno` with call detection off while it is shown, then puts
// call detection back as it was. With `modales` it is shown as the program shows every modal
// window.
void AbreOpciones(Contexto &ctx, DialogosComunes &comunes, Sonido &sonido, QWidget *dueno,
                  const InterruptorControl &control = {}, Modales *modales = nullptr);

} // namespace telvimar
