#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace telvimar {

// The pages of one help folder (the built-in one, ":/ayuda/", or one on disk): what the help
// window's contents, index and search are made of. The contents page lists the other pages
// in their order; each page's sections are its <h2> headings with an <a name> anchor.
class PaginasAyuda {
public:
    struct Seccion {
        QString titulo;
        QString ancla;
    };
    struct Pagina {
        QString archivo;   // the file's name in the folder
        QString titulo;    // its <title>
        QList<Seccion> secciones;
        QStringList claves;  // <meta name="keywords">
        QString texto;     // its text, for the search
    };
    struct Entrada {
        QString termino;
        QUrl destino;
    };

    // The built-in pages.
    PaginasAyuda();
    // The pages of a folder on disk.
    explicit PaginasAyuda(const QString &carpeta);

    bool Incorporada() const { return base_.scheme() == QLatin1String("qrc"); }
    QUrl Base() const { return base_; }
    QUrl Url(const QString &archivo, const QString &ancla = {}) const;
    // Whether the folder has its contents page.
    bool Existe() const;

    // The contents page first, then every page it links to, in order.
    const QList<Pagina> &Contenido() const;
    // Section headings and keywords, in alphabetical order.
    QList<Entrada> Indice() const;
    // The pages whose text holds every word (capital letters and accents do not count).
    QList<Entrada> Busca(const QString &palabras) const;

    // The page's source, empty when it cannot be read.
    QString Fuente(const QString &archivo) const;

private:
    Pagina Lee(const QString &archivo) const;

    QUrl base_;
    mutable QList<Pagina> paginas_;
    mutable bool leidas_ = false;
};

// A text reduced for comparison: lower case and without accents.
QString SinAcentos(const QString &texto);

} // namespace telvimar
