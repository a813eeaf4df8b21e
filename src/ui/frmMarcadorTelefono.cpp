/*
 * Builds the voice dialer dialog: a number box, an alphabetically sorted tariff list, a 3 x 4
 * keypad and a tones or pulses choice, and dials through a Marcador. The constructor fills the
 * controls from the context's current connection and settings. Only then does it connect the
 * number and tariff signals, and it runs txtNumeroTelefono_Change once by hand to set the Marcar
 * button. Every edit writes straight into ctx: the number, the tariff and the dialing mode.
 * cmdMarcar_Click disables the window and dials under a wait cursor. It then either waits in the
 * call window and hangs up, or shows why the dial failed, and it closes with accept in both cases.
 */
#include "ui/frmMarcadorTelefono.h"

#include "control/contexto.h"
#include "line/marcador.h"
#include "ui/cursor_espera.h"
#include "ui/ventanas.h"
#include "util/textos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace telvimar {

namespace {

// The keypad's captions by button index: the digits, then "*" and "#".
QString CaptionTecla(int i)
{
    // Indices 0 to 9 give their own digit, and 10 and 11 give the two symbols: for example, 7
    // gives "7" and 10 gives "*".
    if (i < 10)
        return QString::number(i);
    return i == 10 ? QStringLiteral("*") : QStringLiteral("#");
}

// Where each button sits on the telephone's 3 x 4 keypad.
constexpr int kTeclado[4][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 0, 11}};

} // namespace

// The tariff list is taken by value and used only to fill the combo box; the context and the
// Marcador are kept by reference and must outlive the dialog.
frmMarcadorTelefono::frmMarcadorTelefono(Contexto &ctx, std::vector<std::string> tarifas, Marcador &marcador,
                                         std::function<void()> esperaLlamada, QWidget *parent)
    : QDialog(parent), ctx_(ctx), marcador_(marcador), esperaLlamada_(std::move(esperaLlamada))
{
    setObjectName(QStringLiteral("frmMarcadorTelefono"));
    setWindowTitle(QStringLiteral("Marcador"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    txtNumeroTelefono_ = new QLineEdit(this);
    txtNumeroTelefono_->setObjectName(QStringLiteral("txtNumeroTelefono"));
    SeleccionaTodo(txtNumeroTelefono_);
    auto *label1 = new QLabel(QStringLiteral("&Número para marcar:"), this);
    label1->setBuddy(txtNumeroTelefono_);
    cboTarifa_ = new QComboBox(this);
    cboTarifa_->setObjectName(QStringLiteral("cboTarifa"));
    auto *label2 = new QLabel(QStringLiteral("&Tarifa:"), this);
    label2->setBuddy(cboTarifa_);
    cmdMarcar_ = new QPushButton(QStringLiteral("&Marcar"), this);
    cmdMarcar_->setObjectName(QStringLiteral("cmdMarcar"));
    cmdMarcar_->setDefault(true);
    // Disabled until txtNumeroTelefono_Change finds text in the number box.
    cmdMarcar_->setEnabled(false);

    auto *teclado = new QGridLayout;
    for (int fila = 0; fila < 4; ++fila)
        for (int columna = 0; columna < 3; ++columna) {
            // The table maps a grid cell to a key index: row 3 holds 10, 0 and 11, so the 0 key
            // sits under the 8, with "*" on its left and "#" on its right.
            const int i = kTeclado[fila][columna];
            auto *tecla = new QPushButton(CaptionTecla(i), this);
            tecla->setObjectName(QStringLiteral("cmdNumero%1").arg(i));
            // The symbol keys get spoken names because their captions are single punctuation
            // marks.
            if (i >= 10)
                tecla->setAccessibleName(i == 10 ? QStringLiteral("Asterisco") : QStringLiteral("Almohadilla"));
            tecla->setAutoDefault(false);
            // With no focus and no auto-default, clicking a key leaves the caret in the number
            // box, and Enter keeps pressing Marcar.
            tecla->setFocusPolicy(Qt::NoFocus);
            // Stored by key index, not by grid position, so cmdNumero(0) is the 0 key wherever it
            // sits.
            cmdNumero_[static_cast<std::size_t>(i)] = tecla;
            teclado->addWidget(tecla, fila, columna);
            // The index is captured by value, so each key inserts its own character.
            connect(tecla, &QPushButton::clicked, this, [this, i] { TeclaPulsada(i); });
        }

    auto *fraMarcarPor = new QGroupBox(QStringLiteral("Marcar por:"), this);
    optMarcarPor_[0] = new QRadioButton(QStringLiteral("Tonos"), fraMarcarPor);
    optMarcarPor_[1] = new QRadioButton(QStringLiteral("Impulsos"), fraMarcarPor);
    auto *opciones = new QHBoxLayout(fraMarcarPor);
    for (std::size_t i = 0; i < optMarcarPor_.size(); ++i) {
        optMarcarPor_[i]->setObjectName(QStringLiteral("optMarcarPor%1").arg(i));
        opciones->addWidget(optMarcarPor_[i]);
        // Only the button that becomes checked writes; the toggled(false) of the other is ignored.
        // The button's index is the stored value: 0 for Tonos and 1 for Impulsos.
        connect(optMarcarPor_[i], &QRadioButton::toggled, this, [this, i](bool marcado) {
            if (marcado)
                ctx_.Configuracion.MarcarPor = static_cast<std::int16_t>(i);
        });
    }

    auto *todo = new QVBoxLayout(this);
    todo->addWidget(label1);
    todo->addWidget(txtNumeroTelefono_);
    todo->addWidget(label2);
    todo->addWidget(cboTarifa_);
    todo->addLayout(teclado);
    todo->addWidget(fraMarcarPor);
    todo->addWidget(cmdMarcar_);
    // 2085 twips wide, at 15 per pixel; tall enough for the keypad.
    setFixedSize(std::max(139, sizeHint().width()), sizeHint().height());

    // Form_Load
    for (const std::string &tarifa : tarifas)
        cboTarifa_->addItem(QString::fromStdString(tarifa));
    // The entries are sorted by their text after all of them are added, so the order of the vector
    // passed in does not matter.
    cboTarifa_->model()->sort(0);
    // The stored number is shown trimmed; the textChanged handler is not connected yet, so filling
    // the box here does not write it back.
    txtNumeroTelefono_->setText(QString::fromStdString(ctx_.ConexionActual.NumeroTelefono).trimmed());
    // The tariff is chosen before currentTextChanged is connected, so the selection made while
    // loading does not write the same name back into the context.
    cboTarifa_->setCurrentIndex(BuscaTextoExacto(cboTarifa_, QString::fromStdString(ctx_.ConexionActual.NombreTarifa)));
    // Only the values 0 and 1 pick a button; any other stored value leaves both unchecked. The
    // toggled handlers are already connected, so checking a button here writes the same value
    // back.
    if (const int marcarPor = ctx_.Configuracion.MarcarPor; marcarPor == 0 || marcarPor == 1)
        optMarcarPor_[static_cast<std::size_t>(marcarPor)]->setChecked(true);
    // Called by hand once, because the textChanged signal is connected only after this point.
    txtNumeroTelefono_Change();

    connect(txtNumeroTelefono_, &QLineEdit::textChanged, this, &frmMarcadorTelefono::txtNumeroTelefono_Change);
    // The tariff chosen is the connection's at once: the window may close without losing the focus.
    connect(cboTarifa_, &QComboBox::currentTextChanged, this, [this](const QString &nombre) {
        // An empty text, as when the list has no current item, never clears the connection's
        // tariff.
        if (!nombre.isEmpty())
            ctx_.ConexionActual.NombreTarifa = nombre.toStdString();
    });
    connect(cmdMarcar_, &QPushButton::clicked, this, &frmMarcadorTelefono::cmdMarcar_Click);
}

void frmMarcadorTelefono::TeclaPulsada(int i)
{
    // The focus moves first so that insert() works at the box's own caret and selection.
    txtNumeroTelefono_->setFocus();
    // As if typed: the character goes in at the caret, replacing a selection.
    txtNumeroTelefono_->insert(CaptionTecla(i));
}

void frmMarcadorTelefono::txtNumeroTelefono_Change()
{
    const QString numero = txtNumeroTelefono_->text();
    // Clearing the box disables Marcar but keeps the last non-empty number in the context.
    cmdMarcar_->setEnabled(!numero.isEmpty());
    if (!numero.isEmpty())
        ctx_.ConexionActual.NumeroTelefono = numero.toStdString();
}

void frmMarcadorTelefono::cmdMarcar_Click()
{
    // Nothing here can be pressed again while the modem takes its commands.
    setEnabled(false);
    bool iniciado = false;
    {
        const CursorEspera espera;
        // The number comes from the box, not from the context, and pulse dialing is asked for only
        // when MarcarPor is exactly 1. The wait cursor lasts only as long as Marca.
        iniciado = marcador_.Marca(txtNumeroTelefono_->text().toStdString(), ctx_.Configuracion.MarcarPor == 1);
    }
    // Once the dial has started, the call window runs first, and Cuelga releases the modem only
    // after the user leaves it.
    if (iniciado) {
        if (esperaLlamada_)
            esperaLlamada_();
        marcador_.Cuelga();
    } else {
        Mensaje m;
        // Number and Modem failures show the Marcador's own reason; any other failure kind shows
        // the device-busy text.
        switch (marcador_.Fallo()) {
        case FalloMarcado::Numero:
            m.texto = "No se puede marcar ese número: " + marcador_.Motivo() + ".";
            break;
        case FalloMarcado::Modem:
            m.texto = marcador_.Motivo();
            break;
        default:
            m.texto = CargaTexto(kTextoDispositivoOcupado);
        }
        m.icono = Icono::Aviso;
        ctx_.Dialogos.Muestra(m);
    }
    // Reached on both success and failure, so every press of Marcar ends the dialog.
    accept();
}

} // namespace telvimar
