/*
 * Builds a Regional from locale names through Qt's QLocale. DeNombres starts from the reference
 * values. The numeric locale then overwrites the number and money fields through TomaNumeros, and
 * the time locale overwrites the date and time fields through TomaFechas, each only when LocaleDe
 * recognises its name. DelEntorno takes both names from the environment. Any field a locale does
 * not supply keeps its reference value.
 */
#include "util/regional.h"

#include <QLocale>
#include <QRegularExpression>
#include <QString>

#include <cstdlib>
#include <optional>

namespace telvimar {

namespace {

bool EsNombreNeutro(std::string_view nombre)
{
    return nombre.empty() || nombre == "C" || nombre == "POSIX" || nombre.starts_with("C.") ||
           nombre.starts_with("C@");
}

// The locale of that name, or nothing when the name is neutral or unknown to Qt.
std::optional<QLocale> LocaleDe(std::string_view nombre)
{
    if (EsNombreNeutro(nombre))
        return std::nullopt;
    QLocale locale(QString::fromUtf8(nombre.data(), static_cast<qsizetype>(nombre.size())));
    // Qt falls back to the C locale for a name it does not know, so a C or any-language result is
    // treated as unknown.
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return std::nullopt;
    return locale;
}

std::string Utf8(const QString &texto)
{
    return texto.toUtf8().toStdString();
}

// The characters between the first two fields of a Qt date or time pattern.
std::string SeparadorEntreCampos(const QString &patron, QStringView letras)
{
    qsizetype i = 0;
    // Skips to the first field letter and then over its whole run, so "dd/MM/yyyy" gives "/". A
    // pattern with only one field gives whatever follows it, possibly nothing.
    while (i < patron.size() && !letras.contains(patron[i]))
        ++i;
    const QChar primera = i < patron.size() ? patron[i] : QChar();
    while (i < patron.size() && patron[i] == primera)
        ++i;
    const qsizetype inicio = i;
    while (i < patron.size() && !letras.contains(patron[i]))
        ++i;
    return Utf8(patron.mid(inicio, i - inicio));
}

void TomaNumeros(Regional &r, const QLocale &locale)
{
    r.separadorDecimal = Utf8(locale.decimalPoint());
    r.separadorMiles = Utf8(locale.groupSeparator());
    r.simboloMoneda = Utf8(locale.currencySymbol());
    // Where the symbol goes, as the locale writes one unit.
    const QString uno = locale.toCurrencyString(1.0);
    const QString simbolo = locale.currencySymbol();
    // The symbol counts as in front only at position 0. The space is looked for just after the
    // symbol when it is in front, and just before it otherwise. If the symbol is not found,
    // espacioMoneda keeps its earlier value.
    const qsizetype pos = uno.indexOf(simbolo);
    r.monedaDelante = pos == 0;
    if (pos >= 0) {
        const qsizetype junto = r.monedaDelante ? simbolo.size() : pos - 1;
        r.espacioMoneda = junto >= 0 && junto < uno.size() && uno[junto].isSpace();
    }
}

void TomaFechas(Regional &r, const QLocale &locale)
{
    const QString fecha = locale.dateFormat(QLocale::ShortFormat);
    const qsizetype d = fecha.indexOf(u'd'), m = fecha.indexOf(u'M'), y = fecha.indexOf(u'y');
    std::string orden;
    // All three letters must appear, or the order and separator stay as they were. Only the first
    // index of each letter counts: year, month, day is year-first; month before day is
    // month-first; every other order is day-first.
    if (d >= 0 && m >= 0 && y >= 0) {
        if (y < m && m < d)
            orden = "yyyy/mm/dd";
        else if (m < d)
            orden = "mm/dd/yyyy";
        else
            orden = "dd/mm/yyyy";
        r.formatoFechaCorta = orden;
        const std::string separador = SeparadorEntreCampos(fecha, u"dMy");
        if (!separador.empty())
            r.separadorFecha = separador;
    }

    // Quoted text in the pattern is literal, never a field.
    QString hora = locale.timeFormat(QLocale::LongFormat);
    hora.remove(QRegularExpression(QStringLiteral("'[^']*'")));
    const std::string separador = SeparadorEntreCampos(hora, u"hHm");
    if (!separador.empty())
        r.separadorHora = separador;
    // Any "a" left once quoted text is removed marks a 12-hour pattern.
    const bool doce = hora.contains(u'a', Qt::CaseInsensitive);
    r.formatoHora = doce ? "hh:nn:ss AMPM" : "hh:nn:ss";
    r.textoAM = Utf8(locale.amText());
    r.textoPM = Utf8(locale.pmText());
    // Both designators are replaced together, so a locale lacking either one never mixes its own
    // text with the defaults.
    if (r.textoAM.empty() || r.textoPM.empty()) {
        r.textoAM = "AM";
        r.textoPM = "PM";
    }
}

std::string_view Variable(const char *nombre)
{
    const char *valor = std::getenv(nombre);
    return valor ? std::string_view(valor) : std::string_view();
}

} // namespace

bool Regional::Reloj12Horas() const
{
    return formatoHora.find("AMPM") != std::string::npos;
}

Regional Regional::Referencia()
{
    return Regional{};
}

Regional Regional::DeNombres(std::string_view numerico, std::string_view tiempo)
{
    Regional r = Referencia();
    const auto localeNumeros = LocaleDe(numerico);
    const auto localeFechas = LocaleDe(tiempo);
    if (localeNumeros)
        TomaNumeros(r, *localeNumeros);
    if (localeFechas)
        TomaFechas(r, *localeFechas);
    // The name comes from the numeric locale when that is recognised. With neither recognised, it
    // stays the reference's "es_ES".
    if (localeNumeros || localeFechas)
        r.nombre = Utf8((localeNumeros ? *localeNumeros : *localeFechas).name());
    return r;
}

Regional Regional::DelEntorno()
{
    const auto primera = [](std::initializer_list<const char *> nombres) {
        for (const char *n : nombres)
            if (const auto v = Variable(n); !v.empty())
                return v;
        return std::string_view();
    };
    // LC_ALL, when set and not empty, wins for both halves. A variable set to an empty text counts
    // as unset.
    return DeNombres(primera({"LC_ALL", "LC_NUMERIC", "LANG"}), primera({"LC_ALL", "LC_TIME", "LANG"}));
}

} // namespace telvimar
