#pragma once

#include "config/registro.h"
#include "desktop/ayuda.h"
#include "metering/tarifas.h"
#include "ui/modales.h"

#include <QDialog>

#include <array>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QMenu;
class QCheckBox;
class QScrollBar;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace telvimar {

struct Contexto;
class CajaNumero;
class DialogosComunes;
class SuperficieCalendario;

// Help shown over a window, by context number; empty while the program has no help.
using MostradorAyuda = std::function<void(int contexto, QWidget *sobre)>;

// The tariff editor: the tariffs and their bands, the price of a step, the tax and the
// holidays. Tariffs and bands reach the hive as they change, each change in one transaction;
// price, tax and holidays change the settings in memory. There is no cancel.
class frmTarifas final : public QDialog {
    Q_OBJECT
public:
    frmTarifas(Contexto &ctx, DialogosComunes &comunes, QWidget *parent = nullptr);

    void PonAyuda(MostradorAyuda ayuda);
    // How the program shows its modal windows; without it the band dialog opens plainly.
    void PonModales(Modales *modales) { modales_ = modales; }
    static constexpr int kAyudaTarifas = telvimar::kAyudaTarifas;
    static constexpr int kAyudaFestivos = telvimar::kAyudaFestivos;

    // The pop-up menus' commands, on the tree's selected node and the list's current row.
    void NuevaTarifa();
    void CopiarTarifa();
    void CambiarNombreTarifa();
    void EliminarTarifa();
    void PropiedadesTramo();
    void NuevoTramo();
    void EliminarTramo();

    // Enables the pop-ups' items for the present selection; false when the menu does not open.
    bool PreparaMenuTarifa();
    bool PreparaMenuTramo(bool filaPulsada);

    // Closing goes through the price and tax checks: a box with a wrong number keeps it open.
    void done(int resultado) override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QWidget *CreaPaginaTarifas();
    QWidget *CreaPaginaFestivos();

    void LlenaArbol();
    void EligeNodo(QTreeWidgetItem *nodo);
    void SeleccionaTarifa(const QString &nombre);
    // The bands of the day type chosen in the tree.
    void LlenaTramos();
    QTreeWidgetItem *AgregaFila(const std::string &nombre, const std::string &tramo);
    void RefrescaFila(QTreeWidgetItem *fila, const std::string &tramo);
    // The bands beside a band follow its hours, within the caller's transaction: the one before
    // ends where it starts, the one after starts where it ends. A neighbour whose text cannot be
    // read is left as it is. False when a write fails; the texts written are kept in `vecinos`.
    struct Vecinos {
        QTreeWidgetItem *anterior = nullptr, *siguiente = nullptr;
        std::string textoAnterior, textoSiguiente;
    };
    bool MueveVecinos(Clave clave, const Tramo &tramo, Vecinos &vecinos);
    // Their rows show what was written, and the list is in order again.
    void RefrescaVecinos(const Vecinos &vecinos);
    // The day-type key of the selected node as a path below the root; "" when it is not one.
    std::string RutaTipoDia() const;
    void AlEditarEtiqueta(QTreeWidgetItem *nodo);
    // Asks for a name, applies the name rules, makes the tariff with `crea` and shows it.
    void CreaConNombre(const std::string &pregunta, const std::string &titulo,
                       const std::function<bool(const std::string &)> &crea);

    // The price or tax box: stores what it holds, or shows text 5007 and keeps the focus there.
    bool CompruebaCaja(QLineEdit *caja);
    void CambiaPagina(int pagina);
    void CambiaAno(int ano);
    void CambiaSemestre(int semestre);
    void AlPulsarMes(int mes);

    Contexto &ctx_;
    DialogosComunes &comunes_;
    MostradorAyuda ayuda_;
    Modales *modales_ = nullptr;

    QTabWidget *tabTarifas_ = nullptr;
    QLineEdit *txtPrecioPaso_ = nullptr;
    QLineEdit *txtIVA_ = nullptr;
    QCheckBox *chkAnadirIVA_ = nullptr;
    QLabel *tituloTarifas_ = nullptr;
    QLabel *tituloTramos_ = nullptr;
    QSplitter *SizeBar_ = nullptr;
    QTreeWidget *trvTarifas_ = nullptr;
    QStackedWidget *zonaTramos_ = nullptr;
    QTreeWidget *livTramos_ = nullptr;
    QMenu *mnuTarifa_ = nullptr;
    QMenu *mnuTramo_ = nullptr;
    std::array<SuperficieCalendario *, 12> calDiasFestivos_{};
    CajaNumero *txtAno_ = nullptr;
    QScrollBar *vsSemestre_ = nullptr;

    // The tariff node whose label is being edited, to rename it when the edit ends.
    QTreeWidgetItem *nodoEditado_ = nullptr;
    bool comprobando_ = false;
};

// Opens the tariff editor modally over `dueno` with call detection off while it is shown,
// then puts it back as it was and reloads the current connection's bands, which the editor
// may have changed. Nothing opens when the program's root key cannot be opened again. With
// `modales` it is shown as the program shows every modal window.
void AbreEditorTarifas(Contexto &ctx, DialogosComunes &comunes, QWidget *dueno, const InterruptorControl &control = {},
                       const MostradorAyuda &ayuda = {}, Modales *modales = nullptr);

} // namespace telvimar
