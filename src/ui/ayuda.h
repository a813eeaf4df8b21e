#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>

class QWidget;

namespace telvimar {

struct Configuracion;
class frmAyuda;
class PaginasAyuda;

// What can be asked of the help, by the numbers the program's windows use.
enum ComandoAyuda {
    kAyudaBuscador = 0,     // the contents
    kAyudaContenido = 1,    // the contents page
    kAyudaBuscar = 2,       // the search, with nothing typed yet
    kAyudaContexto = 3,     // a topic by its context number
    kAyudaUso = 5,          // how to use the help
    kAyudaCerrar = 6,       // the help window closes
    kAyudaEmergente = 9,    // a topic shown for the control that asked
};

// Help on a topic over a window: what every "Ayuda" button does.
void MuestraAyuda(int contexto, QWidget *sobre);
// A help command; the result is false when it did nothing (an unknown command).
bool MostrarAyuda(QWidget *dueno, int comando, int contexto = 0);
// The topic F1 opens in this widget: the nearest "temaAyuda" property of it or its parents,
// else its window's topic by the window's name; 0 for the contents.
int TemaAyudaDe(const QWidget *widget);
// Gives a widget (a window, a page of it) a topic of its own for F1.
void PonTemaAyuda(QWidget *widget, int contexto);

// The program's help: where the pages come from, the help window, the desktop's browser when
// the user prefers it, and F1 in every window. One lives with the application.
class Ayuda final : public QObject {
    Q_OBJECT
public:
    static Ayuda &DelPrograma();
    ~Ayuda() override;

    // The settings that say where the pages are and whether the browser shows them; without
    // them, the built-in pages in the help window.
    void UsaConfiguracion(Configuracion *configuracion) { configuracion_ = configuracion; }

    bool Ejecuta(QWidget *dueno, int comando, int contexto);
    // The window, while it is open; null otherwise.
    frmAyuda *Ventana() const;
    // Where the browser was last sent, for the user's check and the tests.
    QUrl UltimaUrlNavegador() const { return ultimaUrlNavegador_; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    explicit Ayuda(QObject *parent);
    PaginasAyuda Paginas() const;
    QUrl Destino(const PaginasAyuda &paginas, int comando, int contexto) const;
    frmAyuda *AbreVentana(QWidget *dueno);
    bool AbreEnNavegador(const PaginasAyuda &paginas, const QUrl &destino);
    void PonEnNavegador(bool enNavegador);

    Configuracion *configuracion_ = nullptr;
    QPointer<frmAyuda> ventana_;
    const QObject *objetoVentana_ = nullptr;
    QUrl ultimaUrlNavegador_;
};

} // namespace telvimar
