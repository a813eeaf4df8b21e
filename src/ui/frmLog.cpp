/*
 * Runs the call-file viewer. PonArchivoLog loads the file's lines into a ModeloLineasVisor and
 * records the file's size and time. Each selection change sums the chosen calls into four status
 * panels, and Delete or F5 on the list go through BorraYRecalcula to drop lines and rewrite the
 * header totals in the model. fModificado_ marks a list that differs from the file; reject() and
 * Imprime() ask before closing or printing. Guarda() writes the lines back only when no metered
 * call is writing that file and its size and time still match. AbreVisorLlamadas runs the whole
 * sequence modally and returns the totals last written.
 */
#include "ui/frmLog.h"

#include "control/contexto.h"
#include "records/archivo_lineas.h"
#include "records/archivo_llamadas.h"
#include "ui/cursor_espera.h"
#include "ui/frmPPreliminar.h"
#include "ui/frmResumen.h"
#include "ui/modales.h"
#include "ui/modelolineasvisor.h"
#include "ui/textos_qt.h"
#include "util/textos.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QVBoxLayout>

namespace telvimar {

namespace {

// Text id of the question that PreguntaGuardar asks.
constexpr int kTextoModificaciones = 1601;
// 8805 by 5190 twips.
constexpr QSize kTamano{587, 346};

// Only key releases count and auto-repeated releases are ignored, so holding Delete removes the
// selection once rather than once per repeat.
bool EsTecla(const QEvent *evento, int tecla)
{
    if (evento->type() != QEvent::KeyRelease)
        return false;
    const auto *teclaSoltada = static_cast<const QKeyEvent *>(evento);
    return teclaSoltada->key() == tecla && !teclaSoltada->isAutoRepeat();
}

// Errors go into the error_code, so an unreadable file gives the standard failure values: size
// uintmax_t(-1) and time file_time_type::min(). Two failed reads therefore compare equal.
std::pair<std::uintmax_t, std::filesystem::file_time_type> Huella(const std::string &ruta)
{
    std::error_code error;
    return {std::filesystem::file_size(ruta, error), std::filesystem::last_write_time(ruta, error)};
}

// A call metered now holds the file open and writes to it: a file put in its place would lose
// the call's lines.
bool LoEscribeLaLlamada(const Contexto &ctx, const std::string &ruta)
{
    // With no clock running, no call is writing, so any file may be saved.
    if (!ctx.RelojEnMarcha)
        return false;
    // Either the connection's open file or the period's may be the one shown; equivalent compares
    // the actual files, so different spellings of one path still match.
    for (const ArchivoLineas *archivo : {ctx.ArchivoConexion.get(), ctx.ArchivoPeriodo.get()}) {
        std::error_code error;
        // equivalent gives false on error, for example when a path does not exist, and that error
        // is not reported.
        if (archivo && std::filesystem::equivalent(archivo->Ruta(), ruta, error))
            return true;
    }
    return false;
}

Boton PreguntaGuardar(Dialogos &dialogos)
{
    Mensaje m;
    m.texto = CargaTexto(kTextoModificaciones);
    m.icono = Icono::Aviso;
    m.botones = Botones::SiNoCancelar;
    // The button chosen comes back to the caller: Si, No or Cancelar.
    return dialogos.Muestra(m);
}

} // namespace

frmLog::frmLog(Contexto &ctx, DialogosComunes &comunes, QWidget *parent)
    : QDialog(parent), ctx_(ctx), comunes_(comunes), modelo_(new ModeloLineasVisor(this)),
      lstLog_(new QListView(this)), cmdPrint_(new QPushButton(QStringLiteral("&Imprimir..."), this)),
      cmdResumen_(new QPushButton(QStringLiteral("&Resumen..."), this)),
      cmdExportar_(new QPushButton(QStringLiteral("E&xportar..."), this))
{
    setObjectName(QStringLiteral("frmLog"));
    // A tool window with only a title and a close button.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    lstLog_->setObjectName(QStringLiteral("lstLog"));
    lstLog_->setAccessibleName(QStringLiteral("Archivo de Llamadas"));
    lstLog_->setModel(modelo_);
    // The columns of a call file line up only in a fixed pitch.
    lstLog_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    lstLog_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // All rows share one height, which spares the view from measuring every line of a long file.
    lstLog_->setUniformItemSizes(true);
    lstLog_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The filter sees Delete and F5 released on the list before the list handles them.
    lstLog_->installEventFilter(this);
    connect(lstLog_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &frmLog::SumaSeleccion);

    auto *barra = new QStatusBar(this);
    barra->setObjectName(QStringLiteral("pnlStatus"));
    barra->setSizeGripEnabled(false);
    static constexpr const char *kTitulos[] = {"Llamadas", "Duración", "Pasos", "Importe"};
    // Panel i gets tooltip kTitulos[i] here and textos[i] in SumaSeleccion, so both arrays follow
    // the order of the Panel enum.
    for (std::size_t i = 0; i < paneles_.size(); ++i) {
        auto *panel = new QLabel(barra);
        panel->setToolTip(QString::fromUtf8(kTitulos[i]));
        panel->setFont(lstLog_->font());
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        barra->addWidget(panel, 1);
        paneles_[i] = panel;
    }
    cmdPrint_->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint_->setAutoDefault(false);
    QFont pequena = cmdPrint_->font();
    // The buttons use 85% of the default font size, so 9 pt becomes 7.65 pt; Resumen and Exportar
    // share the same font.
    pequena.setPointSizeF(pequena.pointSizeF() * 0.85);
    cmdPrint_->setFont(pequena);
    barra->addPermanentWidget(cmdPrint_);
    connect(cmdPrint_, &QPushButton::clicked, this, &frmLog::Imprime);
    const std::pair<QPushButton *, const char *> mas[] = {{cmdResumen_, "cmdResumen"}, {cmdExportar_, "cmdExportar"}};
    for (const auto &[boton, nombre] : mas) {
        boton->setObjectName(QString::fromLatin1(nombre));
        boton->setAutoDefault(false);
        boton->setFont(pequena);
        barra->addPermanentWidget(boton);
    }
    connect(cmdResumen_, &QPushButton::clicked, this, [this] {
        // With no file loaded there is nothing to summarise.
        if (!archivoLog_.empty())
            AbreResumen(ctx_, QString::fromStdString(std::filesystem::path(archivoLog_).filename().string()),
                        archivoLog_, this, modales_);
    });
    connect(cmdExportar_, &QPushButton::clicked, this, [this] {
        const std::filesystem::path archivo = archivoLog_;
        // The suggested name is the log's path with .csv in place of its extension, so
        // /x/llamadas.log gives /x/llamadas.csv.
        const QString destino = QFileDialog::getSaveFileName(
            this, QStringLiteral("Exportar a CSV"),
            QString::fromStdString((archivo.parent_path() / archivo.stem()).string()) + QStringLiteral(".csv"),
            QStringLiteral("CSV (*.csv);;Todos los archivos (*)"));
        if (!destino.isEmpty())
            ExportaSeleccion(destino.toStdString());
    });

    auto *columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    columna->addWidget(lstLog_, 1);
    columna->addWidget(barra);
}

frmLog::~frmLog() = default;

QSize frmLog::sizeHint() const
{
    const QFontMetrics medidas(lstLog_->font());
    constexpr int kLineasVisibles = 24;
    // Width is kAnchoLinea zeros in the fixed font, plus the scroll bar, both frame sides and 8
    // pixels of slack. For example, 80 columns of 8 px with a 17 px bar and 1 px frames give
    // 640+17+2+8 = 667.
    const int ancho = medidas.horizontalAdvance(QString(kAnchoLinea, QChar('0'))) +
                      lstLog_->verticalScrollBar()->sizeHint().width() + 2 * lstLog_->frameWidth() + 8;
    // Height is 24 lines, plus one status panel and 16 pixels; the result is never smaller than
    // kTamano.
    const int alto = medidas.lineSpacing() * kLineasVisibles + paneles_[0]->sizeHint().height() + 16;
    return QSize(ancho, alto).expandedTo(kTamano);
}

void frmLog::PonArchivoLog(const std::string &ruta)
{
    const CursorEspera espera;
    // The path is kept even when loading fails, so Resumen and Imprimir still use it.
    archivoLog_ = ruta;
    setWindowTitle(Qs(ruta));
    std::vector<std::string> lineas;
    // The fingerprint is taken before reading, so any write between the two shows up as a mismatch
    // in Guarda.
    huella_ = Huella(ruta);
    // A failed read shows an empty list rather than partial lines.
    if (!CargarArchivoEnLista(ctx_.Dialogos, ruta, lineas))
        lineas.clear();
    modelo_->Carga(LineasVisor(std::move(lineas), ctx_.Regional));
    // No line is the current one until the user picks one: the list would otherwise make its
    // first line current when it takes the focus, and show it as chosen.
    lstLog_->setCurrentIndex(QModelIndex());
}

QString frmLog::TextoPanel(Panel panel) const { return paneles_[panel]->text(); }

void frmLog::SumaSeleccion()
{
    TotalesLlamadas seleccion;
    // Each selection range is summed as one block from top to bottom inclusive, so a large
    // shift-selection costs one call per range.
    for (const QItemSelectionRange &rango : lstLog_->selectionModel()->selection())
        modelo_->Lineas().SumaRango(static_cast<std::size_t>(rango.top()), static_cast<std::size_t>(rango.bottom()),
                                    seleccion);
    // When no call was counted, the panels are blanked instead of showing zeros.
    if (seleccion.llamadas == 0) {
        for (QLabel *panel : paneles_)
            panel->clear();
        return;
    }
    const auto textos = TextosPaneles(seleccion, ctx_.Regional);
    for (std::size_t i = 0; i < paneles_.size(); ++i)
        paneles_[i]->setText(Qs(textos[i]));
}

void frmLog::SeleccionaSolo(int fila)
{
    const QModelIndex indice = modelo_->index(fila);
    // ClearAndSelect makes this row both the current row and the only selected one.
    lstLog_->selectionModel()->setCurrentIndex(indice, QItemSelectionModel::ClearAndSelect);
    lstLog_->scrollTo(indice);
}

void frmLog::BorraYRecalcula(bool borrar)
{
    const LineasVisor &lineas = modelo_->Lineas();
    // An empty list is left untouched, and fModificado_ stays as it was.
    if (lineas.Cuantas() == 0)
        return;
    const CursorEspera espera;
    // Set before anything changes, so F5, or a Delete that removes nothing, still marks the list
    // as modified.
    fModificado_ = true;
    const int actual = lstLog_->currentIndex().row();
    std::size_t quitadas = 0;
    if (borrar) {
        // One flag per line; every row inside a selected range is marked.
        std::vector<bool> quitar(lineas.Cuantas(), false);
        for (const QItemSelectionRange &rango : lstLog_->selectionModel()->selection())
            for (int fila = rango.top(); fila <= rango.bottom(); ++fila)
                quitar[static_cast<std::size_t>(fila)] = true;
        // Only a selection reaching the calls changes the list.
        if (std::find(quitar.begin() + std::min(quitar.size(), LineasVisor::kPrimeraLlamada), quitar.end(), true) !=
            quitar.end())
            quitadas = modelo_->Quita(quitar);
    }
    // The totals are taken from the lines as they are now, after any removal, in both modes.
    totales_ = lineas.Todas();
    // A Delete that removed nothing stops here, so the header and the selection stay as they were.
    if (quitadas == 0 && borrar)
        return;
    modelo_->PonTotalesEnCabecera(totales_, ctx_.Regional, ctx_.Configuracion.MascaraDecimales);
    const int filas = modelo_->rowCount();
    // The new current row is the old one moved up by the number removed, plus one. Row 20 with 3
    // removed gives 18, and no current row (-1) with nothing removed gives 0. Anything outside the
    // list falls to the last row.
    int nueva = actual - static_cast<int>(quitadas) + 1;
    if (nueva < 0 || nueva >= filas)
        nueva = filas - 1;
    SeleccionaSolo(nueva);
}

void frmLog::Recalcula()
{
    if (modelo_->rowCount() == 0)
        return;
    const int actual = lstLog_->currentIndex().row();
    lstLog_->clearSelection();
    lstLog_->setEnabled(false);
    // processEvents lets the cleared, disabled list be drawn before the work starts.
    QCoreApplication::processEvents();
    BorraYRecalcula(false);
    // BorraYRecalcula moved the selection on by one row; that selection is dropped, and the row
    // that was current before F5 is restored.
    lstLog_->clearSelection();
    if (actual >= 0)
        SeleccionaSolo(actual);
    lstLog_->setEnabled(true);
    lstLog_->setFocus();
}

bool frmLog::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == lstLog_) {
        if (EsTecla(evento, Qt::Key_Delete)) {
            BorraYRecalcula(true);
            // Returning true keeps the list from seeing the key.
            return true;
        }
        if (EsTecla(evento, Qt::Key_F5)) {
            Recalcula();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void frmLog::keyReleaseEvent(QKeyEvent *evento)
{
    // F5 released anywhere in the dialog recalculates, while Delete acts only on the list.
    if (EsTecla(evento, Qt::Key_F5))
        Recalcula();
    else
        QDialog::keyReleaseEvent(evento);
}

bool frmLog::Guarda()
{
    // The checks run in order: a file a metered call is writing, then a file changed since it was
    // loaded, then the write itself. Each failure tells the user and keeps the changes in the
    // list.
    if (LoEscribeLaLlamada(ctx_, archivoLog_)) {
        Avisa(ctx_.Dialogos,
              "No se pueden guardar los cambios en el archivo\n" + archivoLog_
                  + "\nmientras se mide una llamada que se anota en él. Guárdelos cuando termine la llamada.",
              Icono::Aviso);
        return false;
    }
    // The file's current size and time are compared with those taken when it was loaded.
    if (Huella(archivoLog_) != huella_) {
        Avisa(ctx_.Dialogos,
              "El archivo\n" + archivoLog_
                  + "\nha cambiado desde que se abrió (se ha anotado una llamada). Cierre sin guardar y vuelva a "
                    "abrirlo para hacer los cambios.",
              Icono::Aviso);
        return false;
    }
    std::error_code error;
    if (!ReescribirArchivoLlamadas(archivoLog_, modelo_->Lineas().Lineas(), error)) {
        Avisa(ctx_.Dialogos,
              "No se han podido guardar los cambios en el archivo\n" + archivoLog_ + "\n(" + error.message() + ")",
              Icono::Error);
        return false;
    }
    // Only a successful write sets guardados_, the value that AbreVisorLlamadas returns. It also
    // refreshes the fingerprint, so a later save passes the change check.
    guardados_ = totales_;
    huella_ = Huella(archivoLog_);
    return true;
}

void frmLog::reject()
{
    if (fModificado_) {
        // Si saves, No drops the changes, and any other answer, such as Cancelar, keeps the window
        // open.
        switch (PreguntaGuardar(ctx_.Dialogos)) {
        case Boton::Si:
            // A file that could not be written keeps the window open, so nothing is lost.
            if (!Guarda())
                return;
            break;
        case Boton::No:
            fModificado_ = false;
            break;
        default:
            return;
        }
    }
    QDialog::reject();
}

bool frmLog::ExportaSeleccion(const std::filesystem::path &destino)
{
    const LineasVisor &lineas = modelo_->Lineas();
    const QModelIndexList elegidas = lstLog_->selectionModel()->selectedRows();
    // With nothing selected, every flag starts true and the whole file is exported; otherwise only
    // the selected rows are.
    std::vector<bool> marcadas(lineas.Cuantas(), elegidas.isEmpty());
    for (const QModelIndex &indice : elegidas)
        marcadas[static_cast<std::size_t>(indice.row())] = true;
    std::vector<LlamadaArchivo> llamadas;
    // Lines before kPrimeraLlamada are never exported, and lines that LeeLlamada cannot read are
    // skipped.
    for (std::size_t i = LineasVisor::kPrimeraLlamada; i < lineas.Cuantas(); ++i)
        if (marcadas[i])
            if (auto llamada = LeeLlamada(lineas.Linea(i), ctx_.Regional))
                llamadas.push_back(std::move(*llamada));
    return ExportaCsv(ctx_, destino, llamadas);
}

void frmLog::Imprime()
{
    // The answer only decides saving: printing still goes ahead after No, Cancelar or a failed
    // save, and fModificado_ stays set.
    if (fModificado_ && PreguntaGuardar(ctx_.Dialogos) == Boton::Si)
        Guarda();
    if (!archivoLog_.empty())
        AbrePresentacionPreliminar(ctx_, comunes_, archivoLog_, this, modales_);
}

std::optional<TotalesLlamadas> AbreVisorLlamadas(Contexto &ctx, DialogosComunes &comunes, const std::string &ruta,
                                                 QWidget *dueno, Modales *modales)
{
    frmLog visor(ctx, comunes, dueno);
    // Modales is set before the window opens, because Resumen and Imprimir pass it on.
    visor.PonModales(modales);
    visor.PonArchivoLog(ruta);
    AbreModal(modales, visor, dueno);
    // The totals are read after the modal loop ends; they exist only if Guarda succeeded while the
    // viewer was open.
    return visor.TotalesGuardados();
}

} // namespace telvimar
