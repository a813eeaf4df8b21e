#pragma once

#include "platform/reloj.h"
#include "records/conexiones.h"
#include "records/visor_llamadas.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QToolButton;

namespace telvimar {

struct Contexto;
class DialogosComunes;
class Modales;

// What the dialog opens over itself: the date picker, the call-file viewer (the totals of the
// file when the user wrote changes to it), the text editor on a file, and the dial-up entry's
// own properties. The Propiedades button stays disabled without the last one.
struct ServiciosConexion {
    std::function<std::optional<Fecha>(QWidget *dueno, Fecha inicial)> EligeFecha;
    std::function<std::string(QWidget *dueno, const std::string &ruta)> ElegirArchivo;
    std::function<std::optional<TotalesLlamadas>(QWidget *dueno, const std::string &ruta)> VerArchivo;
    std::function<void(const std::string &ruta)> EditaArchivo;
    std::function<void(QWidget *dueno, const std::string &entrada)> PropiedadesATR;
};

// The connection properties dialog: edits ctx.ConexionEdicion field by field, saves it with
// Aceptar and puts back what it held at load with Cancelar.
class frmConexion final : public QDialog {
    Q_OBJECT
public:
    frmConexion(Contexto &ctx, ServiciosConexion servicios, QWidget *parent = nullptr);

    QLineEdit *Caja(const char *nombre) const;

    // Each field's check as it is left: false (the user told why, the record unchanged, the
    // focus back in the field) when its text is refused. The box shows the record's value.
    bool DejaUltimaConexion();
    bool DejaTiempoAcumulado();
    bool DejaNumeroLlamadas();
    bool DejaGasto();
    bool DejaFicheroLog();

    void EligeFecha();
    void EligeArchivo();
    void VerArchivo();

public slots:
    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void Carga();
    void MuestraTotales();
    void MuestraTiempo();
    void MuestraLlamadas();
    void MuestraGasto();
    bool Rechaza(QLineEdit *caja, int texto, const QString &rechazado = {});
    bool DejaCampo(QObject *campo);

    Contexto &ctx_;
    ServiciosConexion servicios_;
    Conexion copia_;
    bool ocupado_ = false;
    // Once closing, the focus leaving a field checks nothing: after Cancelar it would write the
    // typed value into the copy just put back.
    bool cerrando_ = false;

    QLabel *lblTipoConexion_;
    QLabel *lblTarifa_;
    QComboBox *cboTarifa_;
    QLabel *lblNumeroTelefono_;
    QLineEdit *txtNumeroTelefono_;
    QGroupBox *fraLog_;
    QLineEdit *txtPeriodoInicio_;
    QToolButton *imgCalendario_;
    QLineEdit *txtNumeroPeriodos_;
    QScrollBar *vsNumeroPeriodos_;
    QComboBox *cboPeriodoDuracion_;
    QLineEdit *txtFicheroLog_;
    QPushButton *cmdFicheroLog_;
    QLineEdit *txtUltimaConexion_;
    QLineEdit *txtTiempoAcumulado_;
    QLineEdit *txtNumeroLlamadas_;
    QLineEdit *txtGasto_;
    QPushButton *cmdPropiedadesATR_;
    QPushButton *cmdAceptar_;
};

// The services of the running program: the calendar, the viewer and the editor of the setting
// Editor.
ServiciosConexion ServiciosConexionComunes(Contexto &ctx, DialogosComunes &comunes, Modales *modales);

// Opens the dialog on a copy of `registro`, modal over `dueno`; the copy, saved or not, goes
// back into `registro` when it closes. True when the user accepted.
bool PropiedadesConexion(Contexto &ctx, const ServiciosConexion &servicios, Conexion &registro, QWidget *dueno,
                         Modales *modales = nullptr);

} // namespace telvimar
