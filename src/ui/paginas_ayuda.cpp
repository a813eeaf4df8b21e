/*
 * Lists the help pages of one folder, either the built-in resources or a folder on disk, and reads
 * each page's title, keywords, anchored `<h2>` sections and plain text with regular expressions.
 * `Contenido` builds the page list once, on first use: the contents page first, then each page it
 * links to. `Indice` and `Busca` both work from that cached list. `Indice` sorts section headings
 * and keywords alphabetically, and `Busca` keeps the pages holding every searched word, ignoring
 * case and accents.
 */
#include "ui/paginas_ayuda.h"

#include "desktop/ayuda.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocumentFragment>

#include <algorithm>

namespace telvimar {

namespace {

const QString kIndice = QString::fromUtf8(kPaginaIndiceAyuda.data(), kPaginaIndiceAyuda.size());

// Gives the first capture group, trimmed, or an empty string when the pattern does not match.
QString Primero(const QRegularExpression &patron, const QString &fuente)
{
    return patron.match(fuente).captured(1).trimmed();
}

// Decodes tags and entities, then collapses each run of whitespace to one space.
QString TextoDe(const QString &html) { return QTextDocumentFragment::fromHtml(html).toPlainText().simplified(); }

} // namespace

PaginasAyuda::PaginasAyuda() : base_(QStringLiteral("qrc:/ayuda/")) {}

// The trailing slash makes later resolutions land inside the folder: without it, resolving
// "a.html" against "/x/ayuda" would give "/x/a.html".
PaginasAyuda::PaginasAyuda(const QString &carpeta)
    : base_(QUrl::fromLocalFile(QDir(carpeta).absolutePath() + QLatin1Char('/')))
{
}

QUrl PaginasAyuda::Url(const QString &archivo, const QString &ancla) const
{
    QUrl url = base_.resolved(QUrl(archivo));
    if (!ancla.isEmpty())
        url.setFragment(ancla);
    return url;
}

bool PaginasAyuda::Existe() const
{
    // A qrc URL has no local file, so built-in pages are checked through their resource path.
    return QFile::exists(Incorporada() ? QStringLiteral(":/ayuda/") + kIndice : Url(kIndice).toLocalFile());
}

QString PaginasAyuda::Fuente(const QString &archivo) const
{
    // Only names inside the folder: a link never reads a file elsewhere.
    if (archivo.isEmpty() || archivo.contains(QLatin1Char('/')) || archivo.startsWith(QLatin1Char('.')))
        return {};
    QFile pagina(Incorporada() ? QStringLiteral(":/ayuda/") + archivo : Url(archivo).toLocalFile());
    if (!pagina.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(pagina.readAll());
}

PaginasAyuda::Pagina PaginasAyuda::Lee(const QString &archivo) const
{
    static const QRegularExpression titulo(QStringLiteral("<title>([^<]*)</title>"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression claves(QStringLiteral("<meta\\s+name=\"keywords\"\\s+content=\"([^\"]*)\""),
                                           QRegularExpression::CaseInsensitiveOption);
    // Group 1 is the anchor name and group 2 the heading's text. The lazy match stops at the first
    // `</h2>`, and dot-matches-all lets a heading span lines.
    static const QRegularExpression seccion(
        QStringLiteral("<h2[^>]*>\\s*<a\\s+name=\"([^\"]+)\"\\s*>\\s*</a>(.*?)</h2>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QString fuente = Fuente(archivo);
    // An unreadable page still yields an entry, with an empty title and text.
    Pagina pagina{archivo, TextoDe(Primero(titulo, fuente)), {}, {}, TextoDe(fuente)};
    // For example, "a, b,,c" gives "a", "b" and "c".
    for (const QString &clave : Primero(claves, fuente).split(QLatin1Char(','), Qt::SkipEmptyParts))
        pagina.claves << clave.trimmed();
    for (auto m = seccion.globalMatch(fuente); m.hasNext();) {
        const auto encontrada = m.next();
        pagina.secciones << Seccion{TextoDe(encontrada.captured(2)), encontrada.captured(1)};
    }
    return pagina;
}

const QList<PaginasAyuda::Pagina> &PaginasAyuda::Contenido() const
{
    // The list is read only once, so changes to the folder afterwards are not seen.
    if (leidas_)
        return paginas_;
    leidas_ = true;
    // The closing quote must follow ".html" directly, so links with an anchor, a scheme or a
    // subfolder are skipped.
    static const QRegularExpression enlace(QStringLiteral("<a\\s+href=\"([^\"#:/]+\\.html)\""),
                                           QRegularExpression::CaseInsensitiveOption);
    paginas_ << Lee(kIndice);
    // Seeding the set with the contents page keeps a link back to it from adding it twice.
    QSet<QString> vistas{kIndice};
    for (auto m = enlace.globalMatch(Fuente(kIndice)); m.hasNext();) {
        const QString archivo = m.next().captured(1);
        if (!vistas.contains(archivo)) {
            vistas.insert(archivo);
            paginas_ << Lee(archivo);
        }
    }
    return paginas_;
}

QList<PaginasAyuda::Entrada> PaginasAyuda::Indice() const
{
    QList<Entrada> entradas;
    for (const Pagina &pagina : Contenido()) {
        for (const Seccion &seccion : pagina.secciones)
            entradas << Entrada{seccion.titulo, Url(pagina.archivo, seccion.ancla)};
        for (const QString &clave : pagina.claves)
            entradas << Entrada{clave, Url(pagina.archivo)};
    }
    QCollator orden(QLocale(QLocale::Spanish, QLocale::Spain));
    orden.setCaseSensitivity(Qt::CaseInsensitive);
    // The stable sort keeps terms that compare equal in page order.
    std::stable_sort(entradas.begin(), entradas.end(),
                     [&](const Entrada &a, const Entrada &b) { return orden.compare(a.termino, b.termino) < 0; });
    return entradas;
}

QList<PaginasAyuda::Entrada> PaginasAyuda::Busca(const QString &palabras) const
{
    // Only spaces separate words: "Módem  Tarifa" gives "modem" and "tarifa".
    const QStringList buscadas = SinAcentos(palabras).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QList<Entrada> halladas;
    if (buscadas.isEmpty())
        return halladas;
    for (const Pagina &pagina : Contenido()) {
        // Its title and keywords count too: they name what a page is about in the user's words.
        const QString texto = SinAcentos(pagina.titulo + u' ' + pagina.claves.join(u' ') + u' ' + pagina.texto);
        // Each word only needs to appear as a substring, so "tar" matches "tarifas".
        if (std::all_of(buscadas.begin(), buscadas.end(), [&](const QString &p) { return texto.contains(p); }))
            halladas << Entrada{pagina.titulo, Url(pagina.archivo)};
    }
    return halladas;
}

QString SinAcentos(const QString &texto)
{
    QString plano;
    // Decomposition splits "á" into "a" plus a combining accent, and dropping the non-spacing
    // marks leaves "a"; "ñ" likewise becomes "n".
    for (const QChar c : texto.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            plano += c.toLower();
    return plano;
}

} // namespace telvimar
