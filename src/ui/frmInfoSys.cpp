/*
 * Lists the modules mapped into this process, read from its own /proc maps file through
 * ModulosCargados, in a tree the user can sort. The same dialog copies the system report to the
 * clipboard or adds it to a chosen file. FilaModulo gives each column its own sort rule, using
 * numeric keys that MuestraModulos stores under kRolValor. MuestraModulos sorts by name, and a
 * header click re-sorts through AlPulsarColumna with one direction flag shared by all columns. The
 * report is built afresh for each copy, with the clock's current time.
 */
#include "ui/frmInfoSys.h"

#include "config/configuracion.h"
#include "desktop/ayuda.h"
#include "platform/dialogos.h"
#include "platform/info_sistema.h"
#include "platform/reloj.h"
#include "ui/ayuda.h"
#include "ui/botones.h"
#include "ui/cursor_espera.h"
#include "ui/dialogos_comunes.h"
#include "ui/textos_qt.h"
#include "util/orden_lista.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

#include <unistd.h>

namespace telvimar {

namespace {

enum Columna { ColNombre, ColVersion, ColFecha, ColTamano, ColRuta };

constexpr int kRolValor = Qt::UserRole;

// Maps a column to the kind that OrdenaAscendente takes; Versión counts as a number here, although
// its rows compare through VersionAnterior.
ClaseColumna Clase(int columna)
{
    switch (columna) {
    case ColVersion:
    case ColTamano: return ClaseColumna::Numero;
    case ColFecha: return ClaseColumna::Fecha;
    default: return ClaseColumna::Texto;
    }
}

// Versions part by part, dates and sizes by their value, the other columns as text.
class FilaModulo final : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &otra) const override
    {
        // An item that is not in a tree compares by column 0, the name.
        const int columna = treeWidget() ? treeWidget()->sortColumn() : 0;
        switch (columna) {
        // Versions go through VersionAnterior rather than being compared as plain text.
        case ColVersion: return VersionAnterior(text(columna).toStdString(), otra.text(columna).toStdString());
        case ColFecha:
        // Dates and sizes compare by the double stored under kRolValor, not by the text shown. So
        // a size of 900 sorts before 1200, although "1200" comes before "900" as text.
        case ColTamano: return data(columna, kRolValor).toDouble() < otra.data(columna, kRolValor).toDouble();
        // Names and paths compare without regard to case.
        default: return text(columna).compare(otra.text(columna), Qt::CaseInsensitive) < 0;
        }
    }
};

} // namespace

frmInfoSys::frmInfoSys(const Regional &regional, const Reloj &reloj, Dialogos &dialogos, DialogosComunes &comunes,
                       QWidget *parent)
    : QDialog(parent), regional_(regional), reloj_(reloj), dialogos_(dialogos), comunes_(comunes)
{
    setObjectName(QStringLiteral("frmInfoSys"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(QStringLiteral("Información de Módulos"));

    ListView1_ = new QTreeWidget(this);
    ListView1_->setObjectName(QStringLiteral("ListView1"));
    ListView1_->setAccessibleName(windowTitle());
    ListView1_->setRootIsDecorated(false);
    ListView1_->setHeaderLabels({QStringLiteral("Nombre del módulo"), QStringLiteral("Versión"),
                                 QStringLiteral("Fecha/Hora"), QStringLiteral("Tamaño"),
                                 QStringLiteral("Ruta de Acceso")});
    {
        // The wait cursor covers only reading the modules and filling the list, and it ends with
        // the block.
        const CursorEspera espera;
        // The pid in the path selects this process's own maps file.
        MuestraModulos(ModulosCargados("/proc/" + std::to_string(getpid()) + "/maps", regional_));
    }
    QHeaderView *cabecera = ListView1_->header();
    cabecera->setSectionsClickable(true);
    cabecera->setSortIndicatorShown(true);
    connect(cabecera, &QHeaderView::sectionClicked, this, &frmInfoSys::AlPulsarColumna);
    // c stops before ColRuta, so the path column is not sized to its contents.
    for (int c = ColNombre; c < ColRuta; ++c)
        ListView1_->resizeColumnToContents(c);

    auto *cmdCopiarEnClipboard = NuevoBoton(QStringLiteral("Copiar Información en Portapapeles"), "cmdCopiarEnClipboard", this);
    auto *cmdCopiarEnArchivo = NuevoBoton(QStringLiteral("Copiar Información en Archivo"), "cmdCopiarEnArchivo", this);
    auto *cmdAceptar = NuevoBoton(QStringLiteral("Aceptar"), "cmdAceptar", this);
    auto *cmdAyuda = NuevoBoton(QStringLiteral("Ayuda"), "cmdAyuda", this);
    cmdAceptar->setDefault(true);
    connect(cmdCopiarEnClipboard, &QPushButton::clicked, this, &frmInfoSys::CopiarEnClipboard);
    connect(cmdCopiarEnArchivo, &QPushButton::clicked, this, &frmInfoSys::CopiarEnArchivo);
    connect(cmdAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdAyuda, &QPushButton::clicked, this, [this] { MostrarAyuda(this, kAyudaEmergente, kAyudaModulos); });

    auto *botones = new QHBoxLayout;
    botones->addWidget(cmdCopiarEnClipboard);
    botones->addWidget(cmdCopiarEnArchivo);
    botones->addStretch();
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdAyuda);
    auto *capa = new QVBoxLayout(this);
    capa->addWidget(ListView1_, 1);
    capa->addLayout(botones);
    // 8565 x 5430 twips, as a fixed dialog.
    setFixedSize(QSize(Pixeles(8565), Pixeles(5430)).expandedTo(sizeHint()));
}

void frmInfoSys::MuestraModulos(const std::vector<ModuloCargado> &modulos)
{
    ListView1_->clear();
    for (const ModuloCargado &m : modulos) {
        auto *fila = new FilaModulo(ListView1_, {Qs(m.nombre), Qs(m.version), Qs(m.fechaHora),
                                                 QString::number(m.tamano), Qs(m.ruta)});
        // The date's sort key comes from ValorParaOrden with the regional settings, so the shown
        // text does not have to sort as it is written.
        fila->setData(ColFecha, kRolValor, ValorParaOrden(m.fechaHora, ClaseColumna::Fecha, regional_));
        fila->setData(ColTamano, kRolValor, static_cast<double>(m.tamano));
        fila->setTextAlignment(ColTamano, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Every load sorts ascending by name, whichever column was sorted before; ordenAscendente_ is
    // left as it was.
    ListView1_->sortItems(ColNombre, Qt::AscendingOrder);
}

void frmInfoSys::AlPulsarColumna(int columna)
{
    // The direction comes from OrdenaAscendente, given the member flag and the kind of the clicked
    // column.
    const bool ascendente = OrdenaAscendente(ordenAscendente_, Clase(columna));
    ListView1_->sortItems(columna, ascendente ? Qt::AscendingOrder : Qt::DescendingOrder);
}

std::string frmInfoSys::InformeSistema() const
{
    // The wait cursor stays up while the report is built.
    const CursorEspera espera;
    return telvimar::InformeSistema(reloj_.Ahora(), regional_);
}

void frmInfoSys::CopiarEnClipboard()
{
    QClipboard *portapapeles = QApplication::clipboard();
    // The clipboard is cleared before it is given the report as text.
    portapapeles->clear();
    portapapeles->setText(Qs(InformeSistema()));
}

void frmInfoSys::CopiarEnArchivo()
{
    const std::string ruta = ElegirArchivo(comunes_, this);
    // An empty path means no file was chosen, so no report is built and nothing is written.
    if (ruta.empty())
        return;
    // The report is built only once a file has been chosen.
    const std::string informe = InformeSistema();
    AnadeInformeAArchivo(dialogos_, ruta, informe);
}

} // namespace telvimar
