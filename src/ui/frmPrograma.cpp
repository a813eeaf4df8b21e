/*
 * Edits one program record in a modal dialog. The constructor builds the form, fills it from the
 * record and wires each control so that the caller's record changes as the user types, while a
 * const copy keeps the values it had on entry. Habilita keeps every control but the name box and
 * the Cancelar and Ayuda buttons disabled until the name has non-blank text. Aceptar, by button or
 * by Enter anywhere, calls Guarda, which checks the name against the stored programs and then
 * creates, overwrites or renames the record inside one Transaccion; Cancelar puts the copy back.
 * EditaPrograma loads the record by name, runs the dialog modally and returns the name it was
 * stored under.
 */
#include "ui/frmPrograma.h"

#include "config/registro.h"
#include "control/contexto.h"
#include "desktop/ayuda.h"
#include "ui/ayuda.h"
#include "ui/dialogos_comunes.h"
#include "ui/icono_archivo.h"
#include "ui/modales.h"
#include "ui/ventanas.h"
#include "util/cadenas.h"
#include "util/textos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace telvimar {

namespace {

constexpr int kTextoPrograma = 1301;
constexpr int kTextoRuta = 1303;
constexpr int kTextoParametros = 1304;
constexpr int kTextoIniciarComo = 1305;
constexpr int kTextoCerrar = 1306;
constexpr int kTextoAceptar = 230;
constexpr int kTextoCancelar = 231;
constexpr int kTextoAyuda = 232;
constexpr std::string_view kTextoYaExiste = "Ya hay un programa llamado |1.";
constexpr std::string_view kTextoNoSeGuarda = "No se puede guardar el programa |1.";
constexpr int kLadoIcono = 32;

// Turns a numbered text from CargaTexto into a QString; the integer k* constants above are such
// numbers.
QString Texto(int numero) { return QString::fromStdString(CargaTexto(numero)); }

// The buddy ties the label to its box, so the label's mnemonic, when its text has one, moves the
// focus there.
QLabel *Rotulo(int texto, const char *nombre, QWidget *caja, QWidget *padre)
{
    auto *rotulo = new QLabel(Texto(texto), padre);
    rotulo->setObjectName(QLatin1String(nombre));
    rotulo->setBuddy(caja);
    return rotulo;
}

} // namespace

frmPrograma::frmPrograma(Contexto &ctx, DialogosComunes &comunes, ProgramaConexion &programa, bool nuevo,
                         QWidget *parent)
    : QDialog(parent), ctx_(ctx), comunes_(comunes), programa_(programa), copia_(programa), nuevo_(nuevo)
{
    setObjectName(QStringLiteral("frmPrograma"));
    setWindowTitle(Texto(kTextoPrograma));
    // Help is reached through the Ayuda button instead of the title-bar help button.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    picIcono_ = new QLabel(this);
    picIcono_->setObjectName(QStringLiteral("picIcono"));
    // Four pixels larger than the icon PintaIcono draws, and fixed, so the layout does not move
    // when the label is cleared.
    picIcono_->setFixedSize(kLadoIcono + 4, kLadoIcono + 4);
    picIcono_->setAlignment(Qt::AlignCenter);

    // Every line edit gets the same setup, including this dialog as its event filter, so Enter in
    // it runs Acepta and leaving txtPath_ repaints the icon.
    const auto caja = [this](const char *nombre) {
        auto *nueva = new QLineEdit(this);
        nueva->setObjectName(QLatin1String(nombre));
        SeleccionaTodo(nueva);
        nueva->installEventFilter(this);
        return nueva;
    };
    // Made in the order Tab goes through them.
    txtNombre_ = caja("txtNombre");
    txtPath_ = caja("txtPath");
    cmdPrograma_ = new QPushButton(QStringLiteral("..."), this);
    cmdPrograma_->setObjectName(QStringLiteral("cmdPrograma"));
    cmdPrograma_->setAccessibleName(QStringLiteral("Examinar..."));
    cmdPrograma_->setToolTip(QStringLiteral("Examinar"));
    // Only as wide as the three dots plus 16 pixels, leaving the rest of row 3 to the path box.
    cmdPrograma_->setFixedWidth(cmdPrograma_->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    cmdPrograma_->setAutoDefault(false);
    txtParametros_ = caja("txtParametros");
    cboModoInicio_ = new QComboBox(this);
    cboModoInicio_->setObjectName(QStringLiteral("cboModoInicio"));
    // One entry per mode from kModoNormal to kModoMaximizado inclusive, in that order, so a combo
    // index equals the stored Modo value; the constructor and the currentIndexChanged handler both
    // rely on this.
    for (std::int16_t modo = kModoNormal; modo <= kModoMaximizado; ++modo)
        cboModoInicio_->addItem(QString::fromStdString(NombreModo(modo)));
    chkCerrarAlDesconectar_ = new QCheckBox(Texto(kTextoCerrar), this);
    chkCerrarAlDesconectar_->setObjectName(QStringLiteral("chkCerrarAlDesconectar"));
    // Right-to-left puts the box after its text.
    chkCerrarAlDesconectar_->setLayoutDirection(Qt::RightToLeft);

    cmdAceptar_ = new QPushButton(Texto(kTextoAceptar), this);
    cmdAceptar_->setObjectName(QStringLiteral("cmdAceptar"));
    auto *cmdCancelar = new QPushButton(Texto(kTextoCancelar), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    auto *cmdAyuda = new QPushButton(Texto(kTextoAyuda), this);
    cmdAyuda->setObjectName(QStringLiteral("cmdAyuda"));
    // No button is auto-default, so Enter is not taken by whichever button has the focus; the
    // event filter below handles it as Aceptar instead.
    for (QPushButton *boton : {cmdAceptar_, cmdCancelar, cmdAyuda})
        boton->setAutoDefault(false);
    for (QWidget *control : std::initializer_list<QWidget *>{cmdPrograma_, cboModoInicio_, chkCerrarAlDesconectar_,
                                                              cmdAceptar_, cmdCancelar, cmdAyuda})
        control->installEventFilter(this);

    auto *datos = new QGridLayout;
    datos->addWidget(Rotulo(kTextoPrograma, "lblNombre", txtNombre_, this), 0, 0, 1, 2);
    datos->addWidget(txtNombre_, 1, 0, 1, 2);
    datos->addWidget(Rotulo(kTextoRuta, "lblPath", txtPath_, this), 2, 0, 1, 2);
    datos->addWidget(txtPath_, 3, 0);
    datos->addWidget(cmdPrograma_, 3, 1);
    datos->addWidget(Rotulo(kTextoParametros, "lblParametros", txtParametros_, this), 4, 0, 1, 2);
    datos->addWidget(txtParametros_, 5, 0, 1, 2);
    auto *modo = new QHBoxLayout;
    modo->addWidget(Rotulo(kTextoIniciarComo, "lblModoInicio", cboModoInicio_, this));
    modo->addWidget(cboModoInicio_, 1);
    auto *botones = new QHBoxLayout;
    botones->addWidget(cmdAceptar_);
    botones->addWidget(cmdCancelar);
    botones->addWidget(cmdAyuda);
    auto *todo = new QVBoxLayout(this);
    todo->addWidget(picIcono_, 0, Qt::AlignHCenter);
    todo->addLayout(datos);
    todo->addLayout(modo);
    todo->addWidget(chkCerrarAlDesconectar_, 0, Qt::AlignLeft);
    todo->addStretch();
    todo->addLayout(botones);
    todo->setSizeConstraint(QLayout::SetFixedSize);
    // The name box's minimum width is 3480 / 15 less the left margin counted twice, and because of
    // the fixed-size constraint it sets the dialog's width.
    txtNombre_->setMinimumWidth(3480 / 15 - 2 * todo->contentsMargins().left());

    // The boxes are filled before the signals below are connected, so these calls do not write
    // back into programa_.
    txtNombre_->setText(QString::fromStdString(programa_.Nombre));
    txtPath_->setText(QString::fromStdString(programa_.Path));
    txtParametros_->setText(QString::fromStdString(programa_.Parametros));
    // Modo goes straight in as the combo index (see the loop above).
    cboModoInicio_->setCurrentIndex(programa_.Modo);
    chkCerrarAlDesconectar_->setChecked(programa_.CerrarAlDesconectar);
    // A record with a blank name, such as a new one, starts with everything but the name box,
    // Cancelar and Ayuda disabled.
    Habilita();
    // A new record gets its icon later, when the path box loses focus or a file is chosen.
    if (!nuevo_)
        PintaIcono();

    connect(txtNombre_, &QLineEdit::textChanged, this, [this](const QString &texto) {
        // Blank or all-space text keeps the last non-blank name, so programa_.Nombre never becomes
        // empty; Habilita then disables the rest of the form.
        if (const std::string nombre = QuitaEspacios(texto.toStdString()); !nombre.empty())
            programa_.Nombre = nombre;
        Habilita();
    });
    // What the boxes show is what is stored: an emptied box stores nothing.
    connect(txtPath_, &QLineEdit::textChanged, this, [this](const QString &texto) { programa_.Path = texto.toStdString(); });
    connect(txtParametros_, &QLineEdit::textChanged, this,
            [this](const QString &texto) { programa_.Parametros = texto.toStdString(); });
    connect(cboModoInicio_, &QComboBox::currentIndexChanged, this,
            [this](int indice) { programa_.Modo = static_cast<std::int16_t>(std::max(indice, 0)); });
    connect(chkCerrarAlDesconectar_, &QCheckBox::toggled, this,
            [this](bool marcado) { programa_.CerrarAlDesconectar = marcado; });
    connect(cmdPrograma_, &QPushButton::clicked, this, &frmPrograma::EligePrograma);
    connect(cmdAceptar_, &QPushButton::clicked, this, &frmPrograma::Acepta);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmPrograma::reject);
    connect(cmdAyuda, &QPushButton::clicked, this, [this] { MostrarAyuda(this, kAyudaEmergente, kAyudaPrograma); });
}

void frmPrograma::Habilita()
{
    // QuitaEspacios makes a name of spaces alone count as empty.
    const bool conNombre = !QuitaEspacios(txtNombre_->text().toStdString()).empty();
    for (QWidget *control : std::initializer_list<QWidget *>{txtPath_, cmdPrograma_, txtParametros_, cboModoInicio_,
                                                              chkCerrarAlDesconectar_, cmdAceptar_})
        control->setEnabled(conNombre);
}

void frmPrograma::PintaIcono()
{
    // A null icon, for example for a path with nothing to show, clears the label.
    const QIcon icono = IconoArchivo(programa_.Path);
    picIcono_->setPixmap(icono.isNull() ? QPixmap() : icono.pixmap(kLadoIcono, kLadoIcono));
}

void frmPrograma::EligePrograma()
{
    txtPath_->setFocus();
    // The current box text is passed as the starting point. An empty result leaves the path as it
    // was, and the icon is repainted either way.
    const std::string elegido = ElegirArchivo(comunes_, this, txtPath_->text().toStdString(), kArchivoPrograma);
    if (!elegido.empty())
        txtPath_->setText(QString::fromStdString(elegido));
    PintaIcono();
}

void frmPrograma::Acepta()
{
    // The check is repeated here because Enter reaches Acepta through the event filter even while
    // cmdAceptar_ is disabled.
    if (QuitaEspacios(txtNombre_->text().toStdString()).empty())
        return;
    if (Guarda())
        accept();
}

bool frmPrograma::Guarda()
{
    // Refers to programa_.Nombre, which the name handler keeps trimmed and non-empty.
    const std::string &nombre = programa_.Nombre;
    const auto rechaza = [this, &nombre](std::string_view texto) {
        Avisa(ctx_.Dialogos, SustituyeMarcadores(std::string(texto), {{"|1", nombre}}), Icono::Aviso);
        txtNombre_->setFocus();
        return false;
    };
    // Another program's key is never taken over by this one.
    ProgramaConexion otro;
    // The lookup is skipped only for an existing record whose name MismoNombreEnRegistro finds
    // equal to the one it was opened with. Example: renaming "A" to "B" while "B" is stored is
    // refused with kTextoYaExiste.
    if ((nuevo_ || !MismoNombreEnRegistro(nombre, copia_.Nombre)) && LeePrograma(ctx_, nombre, otro))
        return rechaza(kTextoYaExiste);
    // The writes below count as saved only when Confirma on this Transaccion also succeeds.
    Transaccion transaccion(ctx_.Registro);
    bool bien = false;
    // New records are created and an unchanged name overwrites the record. Any other name,
    // including one that MismoNombreEnRegistro accepted but that differs byte for byte, is a
    // rename: the old key is deleted first, and && skips the creation when that deletion fails.
    if (nuevo_)
        bien = CreaPrograma(ctx_, programa_);
    else if (nombre == copia_.Nombre)
        bien = GuardaPrograma(ctx_, programa_);
    else
        bien = BorraPrograma(ctx_, copia_.Nombre) && CreaPrograma(ctx_, programa_);
    // Either failure reports kTextoNoSeGuarda, puts the focus back on the name and keeps the
    // dialog open.
    if (!bien || !transaccion.Confirma())
        return rechaza(kTextoNoSeGuarda);
    return true;
}

void frmPrograma::reject()
{
    // The handlers wrote straight into the caller's record, so cancelling, whether by button or by
    // Escape, copies the entry values back.
    programa_ = copia_;
    QDialog::reject();
}

bool frmPrograma::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        // Enter anywhere is Aceptar, whatever has the focus.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            Acepta();
            // Consuming the key keeps a focused button or combo from also acting on it.
            return true;
        }
    } else if (evento->type() == QEvent::FocusOut && objeto == txtPath_) {
        // A path typed by hand gets its icon when the focus leaves the box.
        PintaIcono();
    }
    return QDialog::eventFilter(objeto, evento);
}

std::string EditaPrograma(Contexto &ctx, DialogosComunes &comunes, QWidget *dueno, const std::string &nombre,
                          Modales *modales)
{
    ProgramaConexion programa;
    // An empty name, or one LeePrograma cannot find, opens the dialog as a new record, so Guarda
    // checks for the name and creates it.
    const bool nuevo = nombre.empty() || !LeePrograma(ctx, nombre, programa);
    frmPrograma dialogo(ctx, comunes, programa, nuevo, dueno);
    if (AbreModal(modales, dialogo, dueno) != QDialog::Accepted)
        return {};
    // The dialog edited `programa` in place, so after acceptance its Nombre is the name stored.
    return programa.Nombre;
}

} // namespace telvimar
