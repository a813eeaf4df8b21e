#pragma once

#include "ui/paginas_ayuda.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;

namespace telvimar {

// The help window: the pages on the right; on the left their contents, an index of their
// sections and keywords, and a search over their text.
class frmAyuda final : public QWidget {
    Q_OBJECT
public:
    explicit frmAyuda(QWidget *parent = nullptr);

    void PonPaginas(const PaginasAyuda &paginas);
    void Navega(const QUrl &url);
    // The help folder chosen holds no help: says so, with the way to the built-in pages.
    void MuestraFalta(const QString &fichero);
    void MuestraContenido();
    void MuestraBusqueda();
    void PonEnNavegador(bool enNavegador);

    QTextBrowser *Visor() const { return visor_; }
    QUrl Actual() const;

signals:
    void EnNavegadorCambiado(bool enNavegador);
    void IncorporadaPedida();
    // "Abrir en el navegador": the page shown, in the desktop's browser.
    void NavegadorPedido(const QUrl &pagina);

private:
    void AlPulsarEnlace(const QUrl &url);
    void LlenaContenido();
    void LlenaIndice();
    void FiltraIndice(const QString &texto);
    void Busca();
    void AbreEnNavegador();

    PaginasAyuda paginas_;
    QTabWidget *pestanas_ = nullptr;
    QTreeWidget *contenido_ = nullptr;
    QLineEdit *txtIndice_ = nullptr;
    QListWidget *lstIndice_ = nullptr;
    QLineEdit *txtBuscar_ = nullptr;
    QListWidget *lstBuscar_ = nullptr;
    QTextBrowser *visor_ = nullptr;
    QCheckBox *chkNavegador_ = nullptr;
};

} // namespace telvimar
