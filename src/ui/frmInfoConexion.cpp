/*
 * Shows one connection's details as a fixed form of read-only boxes. The constructor reads every
 * value from the Connection once, in the order of the Caja enum, and keeps the boxes in cajas_ for
 * Texto() and MuestraVelocidad(). Nothing refreshes the boxes afterwards.
 */
#include "ui/frmInfoConexion.h"

#include "dialup/monitorras.h"
#include "dialup/objetosras.h"
#include "ui/textos_qt.h"
#include "util/textos.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace telvimar {

frmInfoConexion::frmInfoConexion(const Connection &conexion, const std::string &velocidad, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInfoConexion"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The caption is resource text 951, with the entry's name given for |1.
    setWindowTitle(Qs(TextoRecurso(951, {{"|1", conexion.EntryName()}})));

    // valores, kNombres and the label texts from 952 up are all indexed by Caja, so their order
    // must match the enum. For example, LANA is index 6 and gets label 958.
    const std::string valores[] = {
        conexion.DeviceName(),
        conexion.DeviceType(),
        TextoEstadoConexion(conexion.State(), conexion.DeviceName(), conexion.DeviceType()),
        conexion.WorkstationName(),
        conexion.IPAddress(),
        conexion.IPXAddress(),
        " " + std::to_string(conexion.LANA()),
        velocidad,
    };
    static constexpr const char *kNombres[] = {"txtDispositivo",     "txtTipoDispositivo", "txtEstadoConexion",
                                               "txtEstacionTrabajo", "txtDireccionIP",     "txtDireccionIPX",
                                               "txtLANA",            "txtVelocidadTransmision"};
    auto *formulario = new QFormLayout(this);
    formulario->setLabelAlignment(Qt::AlignRight);
    // The loop count comes from cajas_, which has 8 boxes, so valores and kNombres must also have
    // 8 entries.
    for (int i = 0; i < static_cast<int>(cajas_.size()); ++i) {
        auto *caja = new QLineEdit(Qs(valores[i]), this);
        caja->setObjectName(QLatin1String(kNombres[i]));
        caja->setReadOnly(true);
        caja->setMinimumWidth(220);
        // The cursor is put at 0 so that a long value shows its start.
        caja->setCursorPosition(0);
        // Read-only boxes wear the window's colour, as labels that can be copied from.
        QPalette paleta = caja->palette();
        paleta.setColor(QPalette::Base, paleta.color(QPalette::Window));
        caja->setPalette(paleta);
        cajas_[i] = caja;
        formulario->addRow(new QLabel(TextoQt(952 + i), this), caja);
    }
    // Without a speed its row is left out.
    formulario->setRowVisible(VelocidadTransmision, !velocidad.empty());
    // sizeHint is taken after the speed row may have been hidden, so the fixed size leaves no gap
    // for it.
    setFixedSize(sizeHint());
}

// Reads whether the speed box itself is hidden, which setRowVisible decides together with the
// box's label.
bool frmInfoConexion::MuestraVelocidad() const { return !cajas_[VelocidadTransmision]->isHidden(); }

} // namespace telvimar
