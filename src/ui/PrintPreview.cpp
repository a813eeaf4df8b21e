/*
 * Shows a text file as printed pages, and prints or exports them. ImprimeArchivo stores the path;
 * Compone reads the file, builds a ComposicionPaginas from its lines, a page frame and formato_,
 * and returns to page 1. Orientation and font changes compose again from the same path. The page
 * and zoom controls only change pagina_ and zoom_, and every change ends in ActualizaBarra, which
 * refreshes the labels and buttons and hands the composition to HojaImpresion. Printing and PDF
 * export do nothing before the first composition.
 */
#include "ui/PrintPreview.h"

#include "control/contexto.h"
#include "records/texto_imprimir.h"
#include "ui/cursor_espera.h"
#include "ui/dialogos_comunes.h"
#include "ui/textos_qt.h"
#include "util/formato.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace telvimar {

// The page shown, drawn at the preview's zoom on white paper.
class HojaImpresion final : public QWidget {
public:
    using QWidget::QWidget;

    void Muestra(const ComposicionPaginas *composicion, int pagina, int zoom)
    {
        composicion_ = composicion;
        pagina_ = pagina;
        zoom_ = zoom;
        const QSizeF papel = composicion ? composicion->TamanoPuntos() : QSizeF();
        // At zoom 30 and 96 logical dpi a point is 0.4 pixels, so a page 595 points wide is 238
        // pixels wide. The fixed size lets the scroll area add scroll bars once the page is larger
        // than the view.
        setFixedSize((papel * PixelesPorPunto()).toSize());
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter pintor(this);
        // The paper is filled first, so a null composition still shows a blank sheet.
        pintor.fillRect(rect(), Qt::white);
        if (!composicion_)
            return;
        pintor.setRenderHint(QPainter::TextAntialiasing);
        composicion_->DibujaPagina(pintor, pagina_, PixelesPorPunto());
    }

private:
    // At 100 percent a page is as large on screen as on paper.
    double PixelesPorPunto() const { return zoom_ / 100.0 * logicalDpiY() / 72.0; }

    // The sheet does not own the composition. The preview passes the current pointer on every
    // ActualizaBarra, right after each recomposition replaces the old one.
    const ComposicionPaginas *composicion_ = nullptr;
    int pagina_ = 1;
    int zoom_ = 100;
};

namespace {

QPushButton *BotonPequeno(const QString &texto, const QString &consejo, QWidget *padre)
{
    auto *boton = new QPushButton(texto, padre);
    boton->setToolTip(consejo);
    // The arrows are no words: a screen reader says what the button does.
    boton->setAccessibleName(consejo);
    boton->setAutoDefault(false);
    // All eight small buttons take the width of ">|" plus 16 pixels, so the page and zoom rows
    // line up column by column.
    boton->setFixedWidth(boton->fontMetrics().horizontalAdvance(QStringLiteral(">|")) + 16);
    return boton;
}

QLabel *Valor(const QString &texto, QWidget *padre)
{
    auto *etiqueta = new QLabel(texto, padre);
    etiqueta->setAlignment(Qt::AlignCenter);
    // The label is wide enough for four digits, so it does not resize as the page or zoom number
    // grows.
    etiqueta->setMinimumWidth(etiqueta->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
    etiqueta->setStyleSheet(QStringLiteral("color: gray"));
    return etiqueta;
}

} // namespace

PrintPreview::PrintPreview(Contexto &ctx, DialogosComunes &comunes, QWidget *parent)
    : QWidget(parent), ctx_(ctx), comunes_(comunes), vp_(new QScrollArea(this)), hoja_(new HojaImpresion),
      lblStatus_(new QLabel(this)), lblPage_(Valor(QStringLiteral("1"), this)), lblPaginas_(new QLabel(this)),
      lblZoom_(Valor(QString::number(kZoomInicial), this)), cboOrientation_(new QComboBox(this)),
      cmdPdf_(new QPushButton(QStringLiteral("E&xportar a PDF..."), this))
{
    setObjectName(QStringLiteral("PrintPreview"));
    vp_->setObjectName(QStringLiteral("vp"));
    // The scroll area takes ownership of the sheet, which was created without a parent.
    vp_->setWidget(hoja_);
    vp_->setAlignment(Qt::AlignCenter);
    vp_->setBackgroundRole(QPalette::Dark);
    lblStatus_->setObjectName(QStringLiteral("lblStatus"));
    lblStatus_->setAlignment(Qt::AlignCenter);

    // All three tables are indexed by Boton, so the arrow and both tooltips at one index belong to
    // the same button.
    static constexpr const char *kFlechas[] = {"|<", "<", ">", ">|"};
    static constexpr const char *kConsejosPagina[] = {"Página primera", "Página anterior", "Página siguiente",
                                                      "Página última"};
    static constexpr const char *kConsejosZoom[] = {"Disminuir al 10%", "Disminuir tamaño", "Aumentar tamaño",
                                                    "Aumentar 200%"};
    auto *barra = new QWidget(this);
    barra->setObjectName(QStringLiteral("picPrinterControlBar"));
    auto *rejilla = new QGridLayout(barra);
    rejilla->addWidget(new QLabel(QStringLiteral("Página:"), barra), 0, 0);
    rejilla->addWidget(lblPage_, 0, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("Zoom:"), barra), 1, 0);
    rejilla->addWidget(lblZoom_, 1, 1);
    for (int i = 0; i < 4; ++i) {
        const auto boton = static_cast<Boton>(i);
        cmdPage_[i] = BotonPequeno(QString::fromLatin1(kFlechas[i]), QString::fromUtf8(kConsejosPagina[i]), barra);
        cmdZoom_[i] = BotonPequeno(QString::fromLatin1(kFlechas[i]), QString::fromUtf8(kConsejosZoom[i]), barra);
        connect(cmdPage_[i], &QPushButton::clicked, this, [this, boton] { PulsaPagina(boton); });
        connect(cmdZoom_[i], &QPushButton::clicked, this, [this, boton] { PulsaZoom(boton); });
        rejilla->addWidget(cmdPage_[i], 0, 2 + i);
        rejilla->addWidget(cmdZoom_[i], 1, 2 + i);
    }
    rejilla->addWidget(new QLabel(QStringLiteral("Orientación:"), barra), 2, 0, 1, 2);
    cboOrientation_->setObjectName(QStringLiteral("cboOrientation"));
    cboOrientation_->addItems({QStringLiteral("Vertical"), QStringLiteral("Horizontal")});
    rejilla->addWidget(cboOrientation_, 2, 2, 1, 4);
    connect(cboOrientation_, &QComboBox::currentIndexChanged, this, &PrintPreview::PonOrientacion);

    static constexpr const char *kImprimir[] = {"Imprimir &Todo", "Imprimir &Página", "Tipo de &Letra"};
    auto *botones = new QVBoxLayout;
    for (int i : {ImprimirPagina, ImprimirTodo, TipoLetra}) {
        cmdPrint_[i] = new QPushButton(QString::fromUtf8(kImprimir[i]), barra);
        cmdPrint_[i]->setAutoDefault(false);
        botones->addWidget(cmdPrint_[i]);
    }
    cmdPdf_->setAutoDefault(false);
    botones->addWidget(cmdPdf_);
    rejilla->addWidget(lblPaginas_, 0, 6);
    // The print buttons span all three rows in column 7, and the stretch in column 8 keeps the bar
    // packed to the left.
    rejilla->addLayout(botones, 0, 7, 3, 1);
    rejilla->setColumnStretch(8, 1);
    connect(cmdPrint_[ImprimirTodo], &QPushButton::clicked, this, [this] { Imprime(true); });
    connect(cmdPrint_[ImprimirPagina], &QPushButton::clicked, this, [this] { Imprime(false); });
    connect(cmdPrint_[TipoLetra], &QPushButton::clicked, this, &PrintPreview::EligeFuente);
    connect(cmdPdf_, &QPushButton::clicked, this, &PrintPreview::ExportaPdf);

    lblPaginas_->setObjectName(QStringLiteral("lblPaginas"));
    // The keys of a document viewer move through the pages wherever the focus is in the preview.
    const std::pair<QKeySequence, Boton> teclas[] = {{QKeySequence(Qt::Key_PageUp), Anterior},
                                                     {QKeySequence(Qt::Key_PageDown), Siguiente},
                                                     {QKeySequence(Qt::CTRL | Qt::Key_Home), Primera},
                                                     {QKeySequence(Qt::CTRL | Qt::Key_End), Ultima}};
    for (const auto &[tecla, cual] : teclas) {
        // The shortcut has no receiver or slot here; its activation is connected below with its
        // own button captured.
        auto *atajo = new QShortcut(tecla, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(atajo, &QShortcut::activated, this, [this, boton = cual] { PulsaPagina(boton); });
    }

    auto *columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->addWidget(vp_, 1);
    columna->addWidget(lblStatus_);
    columna->addWidget(barra);
    // Before any file is composed, the bar shows page 1 of 0 with the print and PDF buttons off;
    // only Tipo de Letra stays on.
    ActualizaBarra();
}

PrintPreview::~PrintPreview() = default;

int PrintPreview::Paginas() const { return composicion_ ? composicion_->Paginas() : 0; }

int PrintPreview::Orientacion() const { return formato_.orientacion == QPageLayout::Landscape ? 1 : 0; }

// Setting the combo from code re-enters through currentIndexChanged. The inner call composes, and
// the outer call then finds the orientation already set and returns, so one change composes only
// once.
void PrintPreview::PonOrientacion(int orientacion)
{
    const auto nueva = orientacion == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
    if (cboOrientation_->currentIndex() != orientacion)
        cboOrientation_->setCurrentIndex(orientacion);
    if (nueva == formato_.orientacion)
        return;
    const CursorEspera espera;
    formato_.orientacion = nueva;
    Compone();
}

QString PrintPreview::TextoPagina() const { return lblPage_->text(); }
QString PrintPreview::TextoPaginas() const { return lblPaginas_->text(); }
QString PrintPreview::TextoZoom() const { return lblZoom_->text(); }
QString PrintPreview::Estado() const { return lblStatus_->text(); }

void PrintPreview::ImprimeArchivo(const std::string &ruta)
{
    if (ruta.empty())
        return;
    ruta_ = ruta;
    const CursorEspera espera;
    Compone();
}

void PrintPreview::Compone()
{
    // Before any file is given, orientation and font changes only update formato_ for the first
    // composition.
    if (ruta_.empty())
        return;
    std::vector<std::string> lineas;
    std::error_code error;
    // When the file cannot be read, the previous composition, page and bar stay as they were.
    if (!LeerTextoImprimir(ruta_, lineas, error)) {
        Avisa(ctx_.Dialogos, error == std::errc::no_such_file_or_directory ? "Archivo no encontrado\n" + ruta_
                                                                           : ruta_ + "\n" + error.message());
        return;
    }
    const MarcoPagina marco{Qs(ruta_), Qs(ctx_.NombreUsuario), Qs(FechaCorta(ctx_.Reloj.Hoy(), ctx_.Regional))};
    // The callback receives a page number and shows it. It lets events run but keeps user input
    // queued, so no button acts while composition is under way.
    composicion_ = std::make_unique<ComposicionPaginas>(lineas, marco, formato_, [this](int pagina) {
        lblStatus_->setText(QStringLiteral("Componiendo Página %1").arg(pagina));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    ++composiciones_;
    // Each composition restarts at page 1, because a new font or orientation may give fewer pages.
    pagina_ = 1;
    lblStatus_->clear();
    ActualizaBarra();
}

void PrintPreview::PulsaPagina(Boton boton)
{
    switch (boton) {
    case Primera: pagina_ = 1; break;
    case Anterior: pagina_ = std::max(1, pagina_ - 1); break;
    // max(1, Paginas()) keeps the page at 1 when nothing is composed.
    case Siguiente: pagina_ = std::min(std::max(1, Paginas()), pagina_ + 1); break;
    case Ultima: pagina_ = std::max(1, Paginas()); break;
    }
    ActualizaBarra();
}

void PrintPreview::PulsaZoom(Boton boton)
{
    switch (boton) {
    case Primera: zoom_ = kZoomMinimo; break;
    // The step is taken from the zoom before the change. Going down from 50 gives 40, going up
    // from 45 gives 50, and going down from the starting 30 gives 25, 20, 15, then 10.
    case Anterior: zoom_ -= PasoZoom(); break;
    case Siguiente: zoom_ += PasoZoom(); break;
    case Ultima: zoom_ = kZoomMaximo; break;
    }
    // Clamping catches steps past either limit, so the zoom always stays between 10 and 200.
    zoom_ = std::clamp(zoom_, kZoomMinimo, kZoomMaximo);
    ActualizaBarra();
}

void PrintPreview::ActualizaBarra()
{
    lblPage_->setText(QString::number(pagina_));
    lblPaginas_->setText(QStringLiteral("de %1").arg(Paginas()));
    lblZoom_->setText(QString::number(zoom_));
    cmdPage_[Primera]->setEnabled(pagina_ > 1);
    cmdPage_[Anterior]->setEnabled(pagina_ > 1);
    cmdPage_[Siguiente]->setEnabled(pagina_ < Paginas());
    cmdPage_[Ultima]->setEnabled(pagina_ < Paginas());
    cmdZoom_[Primera]->setEnabled(zoom_ > kZoomMinimo);
    cmdZoom_[Anterior]->setEnabled(zoom_ > kZoomMinimo);
    cmdZoom_[Siguiente]->setEnabled(zoom_ < kZoomMaximo);
    cmdZoom_[Ultima]->setEnabled(zoom_ < kZoomMaximo);
    for (QPushButton *boton : cmdPrint_)
        boton->setEnabled(composicion_ != nullptr || boton == cmdPrint_[TipoLetra]);
    cmdPdf_->setEnabled(composicion_ != nullptr);
    hoja_->Muestra(composicion_.get(), pagina_, zoom_);
}

void PrintPreview::Imprime(bool todo)
{
    if (!composicion_)
        return;
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setDocName(QFileInfo(Qs(ruta_)).fileName());
    // "Imprimir Página" offers the page shown; the dialog may change the range either way.
    if (!todo) {
        impresora.setPrintRange(QPrinter::PageRange);
        impresora.setFromTo(pagina_, pagina_);
    }
    if (!comunes_.EligeImpresion(window(), impresora, Paginas()))
        return;
    // A file name from the dialog means printing to a file, which is written as PDF; otherwise a
    // printer must be named.
    const QString archivo = impresora.outputFileName();
    if (!archivo.isEmpty()) {
        impresora.setOutputFormat(QPrinter::PdfFormat);
    } else if (impresora.printerName().isEmpty()) {
        Avisa(ctx_.Dialogos,
              "No hay ninguna impresora instalada.\n\nPara guardar las páginas en un archivo PDF, elija en el "
              "diálogo de impresión imprimir en un archivo.",
              Icono::Aviso);
        return;
    }
    // The pages are composed for their own paper and orientation, whatever the dialog chose.
    impresora.setPageLayout(composicion_->Diseno());
    // With full page on, the origin is the paper's corner rather than the printable area.
    impresora.setFullPage(true);
    int desde = 1;
    int hasta = Paginas();
    // A page range from the dialog is kept within the composed pages: 3 to 99 of 5 pages prints 3
    // to 5, and a missing end goes to the last page. CurrentPage prints the page shown, and any
    // other choice prints every page.
    if (impresora.printRange() == QPrinter::PageRange && impresora.fromPage() > 0) {
        desde = std::clamp(impresora.fromPage(), 1, Paginas());
        hasta = std::clamp(impresora.toPage() > 0 ? impresora.toPage() : Paginas(), desde, Paginas());
    } else if (impresora.printRange() == QPrinter::CurrentPage) {
        desde = hasta = pagina_;
    }
    QProgressDialog progreso(window());
    progreso.setWindowTitle(QStringLiteral("Imprimiendo..."));
    progreso.setCancelButtonText(QStringLiteral("Cancelar"));
    // The range starts one below the first page, so the value counts pages done: printing 3 to 5
    // sets 2, 3 and 4, then 5 at the end.
    progreso.setRange(desde - 1, hasta);
    progreso.setWindowModality(Qt::WindowModal);
    progreso.setMinimumDuration(0);
    const QString donde = archivo.isEmpty()
                              ? QStringLiteral("en %1 en %2").arg(impresora.printerName(), QStringLiteral("CUPS"))
                              : QStringLiteral("en %1 en %2").arg(QFileInfo(archivo).fileName(), QStringLiteral("PDF"));
    // The callback receives each page number. It updates the dialog, lets it handle a click on
    // Cancelar, and returns false once Cancelar has been clicked.
    const bool hecho = ImprimePaginas(*composicion_, impresora, desde, hasta, [&](int pagina) {
        progreso.setLabelText(QStringLiteral("%1\nImprimiendo Página %2 de %3").arg(donde).arg(pagina).arg(hasta));
        progreso.setValue(pagina - 1);
        QCoreApplication::processEvents();
        return !progreso.wasCanceled();
    });
    // Reaching the maximum closes the dialog, whether or not every page went out.
    progreso.setValue(hasta);
    if (!hecho)
        Avisa(ctx_.Dialogos,
              archivo.isEmpty() ? "No se ha podido imprimir en " + impresora.printerName().toStdString()
                                : "No se ha podido escribir el archivo\n" + archivo.toStdString(),
              Icono::Error);
}

void PrintPreview::EligeFuente()
{
    // The font is edited on a copy, so a cancelled dialog changes nothing and composes nothing.
    QFont fuente = formato_.fuente;
    if (!ElegirFuente(comunes_, window(), fuente))
        return;
    const CursorEspera espera;
    formato_.fuente = fuente;
    Compone();
}

void PrintPreview::ExportaPdf()
{
    if (!composicion_)
        return;
    const QFileInfo origen(Qs(ruta_));
    // The proposed name sits beside the source with only its last extension swapped:
    // /datos/ene.cop.txt becomes /datos/ene.cop.pdf.
    const QString propuesto = origen.dir().filePath(origen.completeBaseName() + QStringLiteral(".pdf"));
    const QString ruta = QFileDialog::getSaveFileName(window(), QStringLiteral("Exportar a PDF"), propuesto,
                                                      QStringLiteral("Documentos PDF (*.pdf)"));
    if (ruta.isEmpty())
        return;
    const CursorEspera espera;
    QString error;
    if (!EscribePdf(*composicion_, ruta, error))
        Avisa(ctx_.Dialogos, error.toStdString(), Icono::Error);
}

} // namespace telvimar
