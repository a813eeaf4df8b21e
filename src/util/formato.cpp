/*
 * Formats and parses numbers and dates under a Regional's separators and texts. A number first
 * becomes a Decimal, a digit string with a power of ten, so rounding, masks and grouping work on
 * the decimal digits a person reads rather than on the binary double. FormatoDecimal picks the
 * mask section for zero, negative or other values, and AplicaSeccion fills it in. Parsing runs the
 * other way: LeeNumero and its variants collect digits into a locale-free text that Convierte
 * hands to from_chars. Dates are printed by FormatoFecha's walk over a mask and read back by
 * LectorFecha, which must consume the whole text.
 */
#include "util/formato.h"

#include "util/cadenas.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace telvimar {

namespace {

// |value| = 0.d1 d2 d3 ... x 10^exponente; no trailing zeros in `digitos`; zero has none.
struct Decimal {
    std::string digitos;
    int exponente = 0;
    bool negativo = false;

    // Rounding can empty the digits of a negative value and leave negativo set, so code that
    // prints a sign also checks EsCero.
    bool EsCero() const { return digitos.empty(); }
};

// Keeps the no-trailing-zeros rule. An emptied value gets exponent 0, so every zero has the same
// form.
void QuitaCerosFinales(Decimal &d)
{
    while (!d.digitos.empty() && d.digitos.back() == '0')
        d.digitos.pop_back();
    if (d.digitos.empty())
        d.exponente = 0;
}

// The value with `cifras` significant digits, as the program's numbers are read by a person.
Decimal DecimalDe(double valor, int cifras)
{
    Decimal d;
    // Zero, NaN and infinities return with no digits, so they format as zero.
    d.negativo = std::signbit(valor) && valor != 0;
    if (valor == 0 || !std::isfinite(valor))
        return d;
    char buf[64];
    // Scientific form with cifras - 1 fraction digits gives exactly cifras significant digits,
    // already rounded by to_chars: 1234.5 at 15 digits is "1.23450000000000e+03".
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(valor), std::chars_format::scientific, cifras - 1);
    const std::string_view texto(buf, static_cast<std::size_t>(res.ptr - buf));
    const auto e = texto.find('e');
    for (char c : texto.substr(0, e))
        if (c != '.')
            d.digitos += c;
    int exp10 = 0;
    const auto parte = texto.substr(e + 1);
    std::from_chars(parte.data() + (parte.front() == '+' ? 1 : 0), parte.data() + parte.size(), exp10);
    // Reading the digits as 0.d1d2... needs one power more than d1.d2...: e+03 becomes exponente
    // 4, so 1234.5 ends as digitos "12345" with exponente 4.
    d.exponente = exp10 + 1;
    QuitaCerosFinales(d);
    return d;
}

Decimal DecimalDe(std::int64_t valor)
{
    Decimal d;
    d.negativo = valor < 0;
    // Negating in unsigned arithmetic also covers the most negative int64, whose magnitude has no
    // signed form.
    const std::uint64_t magnitud = d.negativo ? 0 - static_cast<std::uint64_t>(valor) : static_cast<std::uint64_t>(valor);
    if (magnitud == 0)
        return d;
    d.digitos = std::to_string(magnitud);
    // A whole number's exponent is its digit count: 1200 gives "1200" with exponente 4, then "12"
    // once the trailing zeros go.
    d.exponente = static_cast<int>(d.digitos.size());
    QuitaCerosFinales(d);
    return d;
}

// Half away from zero, to `decimales` places after the point.
void Redondea(Decimal &d, int decimales)
{
    // conservar counts the leading digits that survive: 12.345 (digits "12345", exponente 2) at 1
    // decimal keeps 3 and gives 12.3.
    const long conservar = static_cast<long>(d.exponente) + decimales;
    if (static_cast<long>(d.digitos.size()) <= conservar)
        return;
    // The leading digit lies below the first dropped place, so the value is under half a unit and
    // becomes zero: 0.0005 (exponente -3) at 2 decimals.
    if (conservar < 0) {
        d.digitos.clear();
        d.exponente = 0;
        return;
    }
    const bool sube = d.digitos[static_cast<std::size_t>(conservar)] >= '5';
    d.digitos.resize(static_cast<std::size_t>(conservar));
    // The carry runs through trailing 9s. When every kept digit was 9, or none was kept, a new
    // leading 1 raises the exponent: 0.995 at 2 decimals becomes "100" with exponente 1, which is
    // 1.
    if (sube) {
        long i = conservar - 1;
        while (i >= 0 && d.digitos[static_cast<std::size_t>(i)] == '9')
            d.digitos[static_cast<std::size_t>(i--)] = '0';
        if (i < 0) {
            d.digitos.insert(d.digitos.begin(), '1');
            ++d.exponente;
        } else {
            ++d.digitos[static_cast<std::size_t>(i)];
        }
    }
    QuitaCerosFinales(d);
}

// Digit of the given place: 0 the units, 1 the tens, -1 the tenths...
char Cifra(const Decimal &d, int lugar)
{
    // Places outside the stored digits read as '0', so callers may ask for any place.
    const long indice = static_cast<long>(d.exponente) - 1 - lugar;
    return indice >= 0 && indice < static_cast<long>(d.digitos.size()) ? d.digitos[static_cast<std::size_t>(indice)] : '0';
}

std::string ParteEntera(const Decimal &d)
{
    std::string entera;
    // Zero and values under one give an empty string, not "0"; callers pad it or substitute a
    // zero.
    for (int lugar = d.exponente - 1; lugar >= 0; --lugar)
        entera += Cifra(d, lugar);
    return entera;
}

std::string Agrupa(const std::string &entera, const std::string &separador)
{
    std::string resultado;
    for (std::size_t i = 0; i < entera.size(); ++i) {
        // A separator goes before each digit that starts a group of three counted from the right:
        // "1234567" becomes 1,234,567.
        if (i > 0 && (entera.size() - i) % 3 == 0)
            resultado += separador;
        resultado += entera[i];
    }
    return resultado;
}

// One section of a number mask.
struct SeccionNumero {
    std::string prefijo;
    std::string sufijo;
    // Integer digits from the first '0' of the mask onward: "#,##0" asks for 1, "000" for 3.
    int minimoEnteros = 0;
    bool agrupa = false;
    bool punto = false;
    int maximoDecimales = 0;
    int minimoDecimales = 0;
    int escala = 0;       // thousands dropped by commas that close the integer part
    // Each '%' multiplies the value by 100.
    int porcentajes = 0;
};

// The sections of a mask split at ";" outside quotes and escapes.
std::vector<std::string_view> Secciones(std::string_view mascara)
{
    std::vector<std::string_view> secciones;
    std::size_t inicio = 0;
    bool comillas = false;
    for (std::size_t i = 0; i < mascara.size(); ++i) {
        const char c = mascara[i];
        // Quotes toggle and a backslash skips the next character, so a ';' inside either stays in
        // its section.
        if (c == '"')
            comillas = !comillas;
        else if (c == '\\' && !comillas)
            ++i;
        else if (c == ';' && !comillas) {
            secciones.push_back(mascara.substr(inicio, i - inicio));
            inicio = i + 1;
        }
    }
    // The part after the last ';' is always added, so a trailing ';' leaves an empty section,
    // which FormatoDecimal passes over.
    secciones.push_back(mascara.substr(std::min(inicio, mascara.size())));
    return secciones;
}

SeccionNumero AnalizaSeccion(std::string_view mascara)
{
    SeccionNumero s;
    // Antes lasts until the first digit placeholder. Literals seen in Antes go to the prefix, and
    // every later literal goes to the suffix.
    enum { Antes, Enteros, Decimales } estado = Antes;
    int enteros = 0;
    int primerCero = -1;
    // Commas seen since the last integer placeholder. When another placeholder follows, they
    // switch on grouping. When they are left at the end of the integer part or before the point,
    // each one divides the value by a thousand.
    int comas = 0;
    const auto literal = [&](std::string_view texto) {
        (estado == Antes ? s.prefijo : s.sufijo).append(texto);
    };
    const auto cierraEnteros = [&] {
        s.escala += comas;
        comas = 0;
    };
    for (std::size_t i = 0; i < mascara.size(); ++i) {
        const char c = mascara[i];
        if (c == '"') {
            const auto fin = mascara.find('"', i + 1);
            const auto hasta = fin == std::string_view::npos ? mascara.size() : fin;
            literal(mascara.substr(i + 1, hasta - i - 1));
            i = hasta;
        } else if (c == '\\') {
            if (i + 1 < mascara.size())
                literal(mascara.substr(++i, 1));
        } else if (c == '0' || c == '#') {
            if (estado == Decimales) {
                ++s.maximoDecimales;
                if (c == '0')
                    s.minimoDecimales = s.maximoDecimales;
            } else {
                if (estado == Antes)
                    estado = Enteros;
                if (comas > 0)
                    s.agrupa = true;
                comas = 0;
                if (c == '0' && primerCero < 0)
                    primerCero = enteros;
                ++enteros;
            }
        } else if (c == '.' && !s.punto) {
            cierraEnteros();
            s.punto = true;
            estado = Decimales;
        } else if (c == ',' && estado == Enteros) {
            ++comas;
        } else {
            if (c == '%')
                ++s.porcentajes;
            literal(mascara.substr(i, 1));
        }
    }
    cierraEnteros();
    // For "#,##0.00": enteros 4 and primerCero 3 give minimoEnteros 1, agrupa is true, and both
    // decimal counts are 2.
    s.minimoEnteros = primerCero < 0 ? 0 : enteros - primerCero;
    return s;
}

std::string AplicaSeccion(Decimal d, const SeccionNumero &s, const Regional &regional, bool conSigno)
{
    // Each '%' multiplies by 100 and each scaling comma divides by 1000, both before rounding.
    // Zero is left alone so it keeps exponente 0.
    if (!d.EsCero())
        d.exponente += 2 * s.porcentajes - 3 * s.escala;
    Redondea(d, s.maximoDecimales);

    std::string entera = ParteEntera(d);
    if (static_cast<int>(entera.size()) < s.minimoEnteros)
        entera.insert(0, static_cast<std::size_t>(s.minimoEnteros) - entera.size(), '0');
    if (s.agrupa)
        entera = Agrupa(entera, regional.separadorMiles);

    std::string decimales;
    for (int i = 1; i <= s.maximoDecimales; ++i)
        decimales += Cifra(d, -i);
    // '#' decimals drop trailing zeros down to the count that the last '0' demands: "0.0#" shows
    // 1.5 as 1.5 and 1.25 as 1.25.
    while (static_cast<int>(decimales.size()) > s.minimoDecimales && decimales.back() == '0')
        decimales.pop_back();

    // No sign when rounding reached zero, so -0.004 under "0.00" prints 0.00. Explicit negative
    // sections pass conSigno false, because their mask carries its own sign.
    std::string resultado = (conSigno && !d.EsCero()) ? "-" : "";
    resultado += s.prefijo;
    resultado += entera;
    if (s.punto)
        resultado += regional.separadorDecimal + decimales;
    resultado += s.sufijo;
    return resultado;
}

std::string TextoRealDe(const Decimal &d, int cifras, const Regional &regional)
{
    if (d.EsCero())
        return "0";
    std::string resultado = d.negativo ? "-" : "";
    const int exp10 = d.exponente - 1;
    // Plain notation covers decimal exponents from -4 to cifras - 1, and scientific notation the
    // rest: 0.0001 prints plainly, 0.00001 as 1E-05, and 1e15 at 15 digits as 1E+15.
    if (exp10 > -5 && exp10 < cifras) {
        const std::string entera = ParteEntera(d);
        resultado += entera.empty() ? "0" : entera;
        // The digits past the exponent are the decimals.
        const long decimales = static_cast<long>(d.digitos.size()) - d.exponente;
        if (decimales > 0) {
            resultado += regional.separadorDecimal;
            for (int i = 1; i <= decimales; ++i)
                resultado += Cifra(d, -i);
        }
        return resultado;
    }
    resultado += d.digitos.front();
    if (d.digitos.size() > 1)
        resultado += regional.separadorDecimal + d.digitos.substr(1);
    const std::string exponente = std::to_string(std::abs(exp10));
    resultado += exp10 < 0 ? "E-" : "E+";
    // The exponent is padded to at least two digits.
    resultado += (exponente.size() < 2 ? "0" : "") + exponente;
    return resultado;
}

std::string FormatoDecimal(const Decimal &d, std::string_view mascara, int cifras, const Regional &regional)
{
    if (mascara.empty())
        return TextoRealDe(d, cifras, regional);
    const auto secciones = Secciones(mascara);
    // The zero test happens before rounding, so 0.001 under "0;;\"cero\"" uses the first section
    // and prints 0. A second section applies to negatives and a third to zero, each only when it
    // is not empty.
    if (d.EsCero() && secciones.size() >= 3 && !secciones[2].empty())
        return AplicaSeccion(d, AnalizaSeccion(secciones[2]), regional, false);
    if (d.negativo && secciones.size() >= 2 && !secciones[1].empty())
        return AplicaSeccion(d, AnalizaSeccion(secciones[1]), regional, false);
    return AplicaSeccion(d, AnalizaSeccion(secciones[0]), regional, d.negativo);
}

// Significant digits kept when reading a double or a float. They are few enough that binary noise
// is rounded away: 0.1f reads as 0.1.
constexpr int kCifrasDouble = 15;
constexpr int kCifrasFloat = 7;

std::string MascaraDecimalesDe(const Decimal &d)
{
    const long decimales = static_cast<long>(d.digitos.size()) - d.exponente;
    // Two decimals at least, more when the step price has more: 0.125 gives ".000", 1.5 and 100
    // give ".00".
    return "." + std::string(static_cast<std::size_t>(std::max(2L, decimales)), '0');
}

// Builds "digits.digitsE<exp>" and converts it without the process locale.
std::optional<double> Convierte(const std::string &mantisaEntera, const std::string &mantisaDecimal, long exponente,
                                bool negativo)
{
    // Always written with '.' and 'e'. An empty integer part becomes "0".
    const std::string texto = (mantisaEntera.empty() ? "0" : mantisaEntera) + "." + mantisaDecimal + "e" +
                              std::to_string(exponente);
    double valor = 0;
    const auto res = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    if (res.ec == std::errc::result_out_of_range) {
        // Too small to hold is zero; too large is no value.
        const auto primera = mantisaEntera.find_first_not_of('0');
        // orden is the decimal order of the first significant digit; a negative order means
        // underflow. For "0.000123e-400" there is no integer digit, so orden is -400 - 3 and the
        // result is zero. For "12e400" orden is 402, so there is no value.
        const long orden = primera != std::string::npos
                               ? static_cast<long>(mantisaEntera.size() - primera) + exponente
                               : exponente - static_cast<long>(mantisaDecimal.find_first_not_of('0'));
        if (orden < 0)
            return 0.0;
        return std::nullopt;
    }
    if (res.ec != std::errc())
        return std::nullopt;
    return negativo ? -valor : valor;
}

bool EsDigito(char c) { return c >= '0' && c <= '9'; }

// Reads "E", "e", "D" or "d", a sign and digits at `pos`; false (pos unchanged) when absent.
bool LeeExponente(std::string_view texto, std::size_t &pos, long &exponente)
{
    std::size_t i = pos;
    if (i >= texto.size() || std::string_view("EeDd").find(texto[i]) == std::string_view::npos)
        return false;
    ++i;
    bool negativo = false;
    if (i < texto.size() && (texto[i] == '+' || texto[i] == '-'))
        negativo = texto[i++] == '-';
    const std::size_t inicio = i;
    long valor = 0;
    while (i < texto.size() && EsDigito(texto[i])) {
        // Capping at 100000 keeps the long from overflowing on long digit runs. The cap is still
        // far beyond any double's range, so such exponents end in Convierte's out-of-range branch.
        valor = std::min(valor * 10 + (texto[i] - '0'), 100000L);
        ++i;
    }
    // An exponent letter with no digits is not an exponent. pos stays before the letter, and the
    // caller sees leftover text.
    if (i == inicio)
        return false;
    exponente = negativo ? -valor : valor;
    pos = i;
    return true;
}

// The thousands separator at the start of `texto`, or a plain space where the locale groups with
// a no-break one (which is what a user types): its length, 0 when there is none.
std::size_t SeparadorMilesEn(std::string_view texto, const Regional &regional)
{
    const std::string_view miles = regional.separadorMiles;
    if (!miles.empty() && texto.starts_with(miles))
        return miles.size();
    // U+00A0 and U+202F, the no-break and narrow no-break spaces, written as UTF-8.
    const bool milesEspacio = miles == "\u00A0" || miles == "\u202F";
    return milesEspacio && texto.starts_with(' ') ? 1 : 0;
}

// Every thousands separator of the integer part stands between groups of three digits.
bool GruposDeTres(std::string_view texto, const Regional &regional)
{
    // Leading signs and spaces are skipped. Text with nothing else passes here and is judged by
    // the parser.
    std::size_t pos = texto.find_first_not_of("+- ");
    if (pos == std::string_view::npos)
        return true;
    int cifras = 0;
    bool agrupado = false;
    while (pos < texto.size()) {
        if (EsDigito(texto[pos])) {
            ++cifras;
            ++pos;
        } else if (const std::size_t largo = SeparadorMilesEn(texto.substr(pos), regional); largo > 0 && cifras > 0) {
            // The first group may hold one to three digits and each later group exactly three. A
            // separator before any digit ends the scan.
            if (cifras > 3 || (agrupado && cifras != 3))
                return false;
            agrupado = true;
            cifras = 0;
            pos += largo;
        } else {
            break;
        }
    }
    // Once any separator was seen, the last group must also hold three digits. With "." as the
    // separator, "1.234,5" passes and "1.23,5" fails.
    return !agrupado || cifras == 3;
}

} // namespace

std::string FormatoNumero(double valor, std::string_view mascara, const Regional &regional)
{
    return FormatoDecimal(DecimalDe(valor, kCifrasDouble), mascara, kCifrasDouble, regional);
}

std::string FormatoNumero(float valor, std::string_view mascara, const Regional &regional)
{
    return FormatoDecimal(DecimalDe(valor, kCifrasFloat), mascara, kCifrasFloat, regional);
}

std::string FormatoNumero(std::int64_t valor, std::string_view mascara, const Regional &regional)
{
    return FormatoDecimal(DecimalDe(valor), mascara, 19, regional);
}

std::string MascaraDecimales(double precioPaso)
{
    return MascaraDecimalesDe(DecimalDe(precioPaso, kCifrasDouble));
}

std::string MascaraDecimales(float precioPaso)
{
    return MascaraDecimalesDe(DecimalDe(precioPaso, kCifrasFloat));
}

std::string FormatoDinero(double importe, std::string_view mascaraDecimales, const Regional &regional)
{
    // The integer part is grouped with at least one digit, and the decimals follow the mask from
    // MascaraDecimales. The result is passed through AlineaDerecha with 10.
    return AlineaDerecha(FormatoNumero(importe, "###,###0" + std::string(mascaraDecimales), regional), 10);
}

double RedondeaDinero(double importe, std::string_view mascaraDecimales)
{
    const Regional referencia = Regional::Referencia();
    // Rounds by printing under the reference Regional and reading the text back, so the double
    // matches the decimal shown. If the text does not read, the amount comes back unchanged.
    const auto valor = LeeNumero(FormatoNumero(importe, "0" + std::string(mascaraDecimales), referencia), referencia);
    return valor.value_or(importe);
}

std::string FormatoMoneda(double importe, const Regional &regional)
{
    std::string mascara = "#,##0";
    if (regional.decimalesMoneda > 0)
        mascara += "." + std::string(static_cast<std::size_t>(regional.decimalesMoneda), '0');
    const Decimal d = DecimalDe(importe, kCifrasDouble);
    Decimal magnitud = d;
    magnitud.negativo = false;
    // The digits are formatted without a sign, and the minus goes in front of the whole text,
    // symbol included.
    const std::string cifras = FormatoDecimal(magnitud, mascara, kCifrasDouble, regional);
    const std::string espacio = regional.espacioMoneda ? "\u00A0" : "";
    std::string resultado = regional.monedaDelante ? regional.simboloMoneda + espacio + cifras
                                                   : cifras + espacio + regional.simboloMoneda;
    Decimal redondeado = d;
    Redondea(redondeado, regional.decimalesMoneda);
    // The minus is dropped when the amount rounds to zero at the currency's decimals.
    return d.negativo && !redondeado.EsCero() ? "-" + resultado : resultado;
}

std::string TextoReal(double valor, const Regional &regional)
{
    return TextoRealDe(DecimalDe(valor, kCifrasDouble), kCifrasDouble, regional);
}

std::string TextoReal(float valor, const Regional &regional)
{
    return TextoRealDe(DecimalDe(valor, kCifrasFloat), kCifrasFloat, regional);
}

double RealDecimal(float valor)
{
    char texto[32];
    // to_chars writes the shortest text that reads back as the same float. Reading that text as a
    // double turns 0.1f into 0.1 rather than 0.100000001490116. If it fails to read, the float's
    // exact value is kept.
    const auto fin = std::to_chars(texto, texto + sizeof texto, valor).ptr;
    double real = valor;
    std::from_chars(texto, fin, real);
    return real;
}

std::optional<double> LeeNumero(std::string_view texto, const Regional &regional)
{
    const std::string limpio = QuitaEspacios(texto);
    const std::string_view t(limpio);
    std::size_t pos = 0;
    bool negativo = false;
    // One sign is accepted first, and spaces may follow it.
    if (pos < t.size() && (t[pos] == '+' || t[pos] == '-')) {
        negativo = t[pos++] == '-';
        while (pos < t.size() && t[pos] == ' ')
            ++pos;
    }
    std::string entera, decimal;
    const std::string_view coma = regional.separadorDecimal;
    while (pos < t.size()) {
        if (EsDigito(t[pos]))
            entera += t[pos++];
        else if (const std::size_t largo = SeparadorMilesEn(t.substr(pos), regional); largo > 0 && !entera.empty())
            pos += largo;
        else
            break;
    }
    // Decimals come only after the locale's decimal separator. An empty separator means the text
    // has no decimals.
    if (!coma.empty() && t.substr(pos).starts_with(coma)) {
        pos += coma.size();
        while (pos < t.size() && EsDigito(t[pos]))
            decimal += t[pos++];
    }
    // A lone sign or separator is no number. Digits on either side of the point are enough, so
    // ".5" under a "." locale reads as 0.5.
    if (entera.empty() && decimal.empty())
        return std::nullopt;
    long exponente = 0;
    LeeExponente(t, pos, exponente);
    // Anything left unread makes the whole text invalid.
    if (pos != t.size())
        return std::nullopt;
    return Convierte(entera, decimal, exponente, negativo);
}

std::optional<double> LeeNumeroTecleado(std::string_view texto, const Regional &regional)
{
    std::string t = QuitaEspacios(texto);
    // Under a decimal comma, a single '.' followed by a digit, in text with no ',', is taken as
    // the decimal point. So "3.5" reads as 3.5 and "1.234" as one point two three four, while
    // "1.234.5" is left as typed.
    if (regional.separadorDecimal == ",") {
        const auto punto = t.find('.');
        const bool solo = punto != std::string::npos && t.find('.', punto + 1) == std::string::npos &&
                          t.find(',') == std::string::npos;
        if (solo && punto + 1 < t.size() && EsDigito(t[punto + 1]))
            t[punto] = ',';
    }
    // Grouping is checked before parsing, because LeeNumero drops separators wherever they stand.
    if (!GruposDeTres(t, regional))
        return std::nullopt;
    return LeeNumero(t, regional);
}

std::string SignosDecimalesTecleables(const Regional &regional)
{
    // With a decimal comma both ',' and '.' are offered, matching the translation in
    // LeeNumeroTecleado.
    return regional.separadorDecimal == "," ? ",." : regional.separadorDecimal;
}

std::optional<double> NumeroInicial(std::string_view texto)
{
    // Blanks anywhere are ignored, as if the text had none.
    std::string t;
    for (char c : texto)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            t += c;
    std::size_t pos = 0;
    bool negativo = false;
    if (pos < t.size() && (t[pos] == '+' || t[pos] == '-'))
        negativo = t[pos++] == '-';
    std::string entera, decimal;
    while (pos < t.size() && EsDigito(t[pos]))
        entera += t[pos++];
    if (pos < t.size() && t[pos] == '.') {
        ++pos;
        while (pos < t.size() && EsDigito(t[pos]))
            decimal += t[pos++];
    }
    // No digits reads as zero, not as no value. Text after the number is ignored, since pos is not
    // checked at the end: "12abc" is 12.
    if (entera.empty() && decimal.empty())
        return 0.0;
    long exponente = 0;
    LeeExponente(t, pos, exponente);
    return Convierte(entera, decimal, exponente, negativo);
}

std::optional<double> LeeRealAlmacenado(std::string_view texto, const Regional &regional)
{
    // What any locale stores: a plain number with "," or "." before its decimals.
    const std::string conPunto = Reemplaza(texto, ",", ".");
    Regional llano;
    llano.separadorDecimal = ".";
    llano.separadorMiles.clear();
    if (const auto guardado = LeeNumero(conPunto, llano))
        return guardado;
    // Typed by hand in the locale's full form, grouping included: "1.234,56".
    if (const auto completo = LeeNumero(texto, regional))
        return completo;
    // The last resort is the leading number of the text, with the rest ignored, or zero when there
    // is none.
    return NumeroInicial(conPunto);
}

namespace {

using namespace std::chrono;

// The date given to a time read with no date, and the date FechaHoraGeneral prints as a time
// alone.
constexpr Fecha kDiaCero = local_days{year{1899} / 12 / 30};

std::string ConCeros(long valor, int ancho)
{
    std::string texto = std::to_string(valor);
    if (static_cast<int>(texto.size()) < ancho)
        texto.insert(0, static_cast<std::size_t>(ancho) - texto.size(), '0');
    return texto;
}

bool Es12Horas(std::string_view mascara)
{
    // One 12-hour marker anywhere in the mask switches every "h" field to 1..12.
    for (std::size_t i = 0; i < mascara.size(); ++i)
        if (EmpiezaSinMayusculas(mascara.substr(i), "am/pm") || EmpiezaSinMayusculas(mascara.substr(i), "a/p") ||
            EmpiezaSinMayusculas(mascara.substr(i), "ampm"))
            return true;
    return false;
}

} // namespace

std::string FormatoFecha(FechaHora momento, std::string_view mascara, const Regional &regional)
{
    // floor rather than a plain cast keeps moments before the epoch on the right day, so the time
    // since midnight stays non-negative.
    const Fecha dia = floor<days>(momento);
    const year_month_day fecha{dia};
    const hh_mm_ss hora{momento - dia};
    const long horas = hora.hours().count();
    const bool doce = Es12Horas(mascara);
    const bool tarde = horas >= 12;

    std::string resultado;
    bool trasHora = false;  // "m" right after an hour field means minutes
    for (std::size_t i = 0; i < mascara.size();) {
        const char c = mascara[i];
        const char minuscula = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::size_t largo = 1;
        // largo is the run of the same letter, ignoring case. The d, m, h, n and s fields use one
        // or two letters of it and pad to two digits when there are two; the rest of the run
        // starts a new field.
        while (i + largo < mascara.size() &&
               std::tolower(static_cast<unsigned char>(mascara[i + largo])) == minuscula)
            ++largo;
        const int ancho = largo >= 2 ? 2 : 1;
        // "ampm" prints the locale's texts. "am/pm" and "a/p" print fixed letters, in upper case
        // when the marker's first letter is upper case.
        if (EmpiezaSinMayusculas(mascara.substr(i), "ampm")) {
            resultado += tarde ? regional.textoPM : regional.textoAM;
            i += 4;
            continue;
        }
        if (EmpiezaSinMayusculas(mascara.substr(i), "am/pm") || EmpiezaSinMayusculas(mascara.substr(i), "a/p")) {
            const bool mayuscula = std::isupper(static_cast<unsigned char>(c));
            const bool corto = EmpiezaSinMayusculas(mascara.substr(i), "a/p");
            std::string marca = corto ? (tarde ? "p" : "a") : (tarde ? "pm" : "am");
            if (mayuscula)
                std::transform(marca.begin(), marca.end(), marca.begin(), [](char x) { return static_cast<char>(std::toupper(x)); });
            resultado += marca;
            i += corto ? 3 : 5;
            continue;
        }
        switch (minuscula) {
        case 'd':
            resultado += ConCeros(static_cast<unsigned>(fecha.day()), ancho);
            i += static_cast<std::size_t>(ancho);
            trasHora = false;
            continue;
        case 'm':
            // "m" means minutes only right after an hour field. Separators and literal characters
            // leave trasHora set, so "hh:mm" gives minutes, while other fields clear it. "n"
            // always gives minutes.
            resultado += trasHora ? ConCeros(hora.minutes().count(), ancho)
                                  : ConCeros(static_cast<unsigned>(fecha.month()), ancho);
            i += static_cast<std::size_t>(ancho);
            trasHora = false;
            continue;
        case 'y': {
            const int anio = static_cast<int>(fecha.year());
            // Three or more y's print the four-digit year and consume at most four letters. One or
            // two print the last two digits, kept non-negative for negative years.
            if (largo >= 3) {
                resultado += ConCeros(anio, 4);
                i += 4 <= largo ? 4 : largo;
            } else {
                resultado += ConCeros(((anio % 100) + 100) % 100, 2);
                i += largo;
            }
            trasHora = false;
            continue;
        }
        case 'h': {
            long h = horas;
            // In 12-hour form, 0 and 12 both print as 12, and 13 prints as 1.
            if (doce)
                h = h % 12 == 0 ? 12 : h % 12;
            resultado += ConCeros(h, ancho);
            i += static_cast<std::size_t>(ancho);
            trasHora = true;
            continue;
        }
        case 'n':
            resultado += ConCeros(hora.minutes().count(), ancho);
            i += static_cast<std::size_t>(ancho);
            trasHora = false;
            continue;
        case 's':
            resultado += ConCeros(static_cast<long>(hora.seconds().count()), ancho);
            i += static_cast<std::size_t>(ancho);
            trasHora = false;
            continue;
        case '/':
            resultado += regional.separadorFecha;
            break;
        case ':':
            resultado += regional.separadorHora;
            break;
        case '\\':
            // A backslash prints the next character as it is; a backslash at the very end prints
            // nothing.
            if (i + 1 < mascara.size())
                resultado += mascara[++i];
            break;
        case '"': {
            // An unclosed quote takes the rest of the mask as literal text.
            const auto fin = mascara.find('"', i + 1);
            const auto hasta = fin == std::string_view::npos ? mascara.size() : fin;
            resultado.append(mascara.substr(i + 1, hasta - i - 1));
            i = hasta;
            break;
        }
        default:
            resultado += c;
        }
        ++i;
    }
    return resultado;
}

std::string FechaCorta(Fecha fecha, const Regional &regional)
{
    return FormatoFecha(FechaHora{fecha}, regional.formatoFechaCorta, regional);
}

std::string FechaHoraGeneral(FechaHora momento, const Regional &regional)
{
    const Fecha dia = floor<days>(momento);
    // Midnight is tested first, so kDiaCero itself prints as a date. A moment on kDiaCero with a
    // time prints the time alone, and anything else prints date and time.
    if (momento == dia)
        return FechaCorta(dia, regional);
    if (dia == kDiaCero)
        return FormatoFecha(momento, regional.formatoHora, regional);
    return FormatoFecha(momento, regional.FormatoFechaHora(), regional);
}

namespace {

// Reads the text left to right; every step leaves `pos` where it stopped.
class LectorFecha {
public:
    LectorFecha(std::string_view texto, const Regional &regional) : t_(texto), r_(regional) {}

    std::optional<FechaHora> Lee()
    {
        SaltaEspacios();
        const std::size_t inicio = pos_;
        std::optional<seconds> hora;
        // A date may be followed by a time. When no date reads, the reader rewinds, and the text
        // must then be a time alone, which gets kDiaCero as its date.
        std::optional<Fecha> fecha = LeeDia();
        if (fecha) {
            SaltaEspacios();
            // Text after the date that is not a time fails the whole read.
            if (pos_ < t_.size() && !(hora = LeeHora()))
                return std::nullopt;
        } else {
            pos_ = inicio;
            if (!(hora = LeeHora()))
                return std::nullopt;
        }
        SaltaEspacios();
        if (pos_ != t_.size())
            return std::nullopt;
        return FechaHora{fecha.value_or(kDiaCero)} + hora.value_or(seconds{0});
    }

private:
    void SaltaEspacios()
    {
        while (pos_ < t_.size() && (t_[pos_] == ' ' || t_[pos_] == '\t'))
            ++pos_;
    }

    bool LeeCifras(std::string &cifras)
    {
        const std::size_t inicio = pos_;
        // Up to five digits are read so that a run of five or more is rejected rather than split:
        // "12345" fails.
        while (pos_ < t_.size() && EsDigito(t_[pos_]) && pos_ - inicio < 5)
            ++pos_;
        cifras = std::string(t_.substr(inicio, pos_ - inicio));
        return !cifras.empty() && cifras.size() <= 4;
    }

    // Consumes a separator from the list (spaces around it allowed); false leaves pos alone.
    bool Separador(std::initializer_list<std::string_view> separadores)
    {
        const std::size_t inicio = pos_;
        SaltaEspacios();
        for (std::string_view s : separadores) {
            const std::string limpio = QuitaEspacios(s);
            // A separator that is empty after QuitaEspacios never matches.
            if (!limpio.empty() && t_.substr(pos_).starts_with(limpio)) {
                pos_ += limpio.size();
                SaltaEspacios();
                return true;
            }
        }
        pos_ = inicio;
        return false;
    }

    bool SeparadorHora() { return Separador({":", r_.separadorHora}); }
    // The locale's date separator comes first, then '/', '-' and '.'; any of them is accepted
    // between any two fields.
    bool SeparadorFecha() { return Separador({r_.separadorFecha, "/", "-", "."}); }

    std::optional<Fecha> LeeDia()
    {
        std::string n[3];
        if (!LeeCifras(n[0]) || !SeparadorFecha() || !LeeCifras(n[1]) || !SeparadorFecha() || !LeeCifras(n[2]))
            return std::nullopt;
        // The locale's order, unless the year plainly comes first.
        std::string orden = "dmy";
        // A first field of three or four digits is a year, so "1998-01-14" reads as year, month,
        // day in any locale.
        if (n[0].size() >= 3)
            orden = "ymd";
        else {
            const std::string &f = r_.formatoFechaCorta;
            // The order follows where 'd', 'm' and 'y' first appear in the short date format, and
            // a missing letter's npos compares as last: "dd/mm/yyyy" stays dmy, "mm/dd/yyyy" gives
            // mdy.
            const auto d = f.find('d'), m = f.find('m'), y = f.find('y');
            if (y < m && m < d)
                orden = "ymd";
            else if (m < d)
                orden = "mdy";
        }
        int dia = 0, mes = 0, anio = 0;
        for (int i = 0; i < 3; ++i) {
            const int valor = std::stoi(n[i]);
            switch (orden[static_cast<std::size_t>(i)]) {
            case 'd': dia = valor; break;
            case 'm': mes = valor; break;
            default:
                // Years of one or two digits pivot at 30: 29 is 2029 and 30 is 1930. Longer years
                // are taken as written.
                anio = n[i].size() <= 2 ? (valor < 30 ? 2000 + valor : 1900 + valor) : valor;
            }
        }
        const year_month_day ymd{year{anio}, month{static_cast<unsigned>(mes)}, day{static_cast<unsigned>(dia)}};
        // A year under 100 written with more digits, such as "0098", fails, and so do impossible
        // dates such as 31 April or month 13.
        if (anio < 100 || !ymd.ok())
            return std::nullopt;
        return local_days{ymd};
    }

    std::optional<seconds> LeeHora()
    {
        std::string h, m, s = "0";
        if (!LeeCifras(h) || !SeparadorHora() || !LeeCifras(m))
            return std::nullopt;
        // Seconds are optional, but a second separator must be followed by digits.
        if (SeparadorHora() && !LeeCifras(s))
            return std::nullopt;
        int horas = std::stoi(h);
        const int minutos = std::stoi(m), segundos = std::stoi(s);
        SaltaEspacios();
        std::optional<bool> tarde;
        if (pos_ < t_.size()) {
            // Everything after the time must be one AM/PM marker, checked through
            // IgualSinMayusculas against AM, A, PM and P, or matching the locale's texts exactly.
            const std::string marca = QuitaEspacios(t_.substr(pos_));
            if (IgualSinMayusculas(marca, "AM") || IgualSinMayusculas(marca, "A") || marca == r_.textoAM)
                tarde = false;
            else if (IgualSinMayusculas(marca, "PM") || IgualSinMayusculas(marca, "P") || marca == r_.textoPM)
                tarde = true;
            else
                return std::nullopt;
            pos_ = t_.size();
        }
        if (tarde) {
            if (horas > 12)
                return std::nullopt;
            // With a marker the hour must be 0..12: 12 AM becomes 0, 12 PM stays 12, and 1 PM
            // becomes 13.
            horas = horas % 12 + (*tarde ? 12 : 0);
        }
        // Without a marker, hours up to 23 are accepted.
        if (horas > 23 || minutos > 59 || segundos > 59)
            return std::nullopt;
        return hours{horas} + minutes{minutos} + seconds{segundos};
    }

    // Both the text and the Regional are referenced, not held, so they must outlive the reader, as
    // they do inside LeeFechaHora.
    std::string_view t_;
    const Regional &r_;
    std::size_t pos_ = 0;
};

} // namespace

std::optional<FechaHora> LeeFechaHora(std::string_view texto, const Regional &regional)
{
    return LectorFecha(texto, regional).Lee();
}

std::optional<Fecha> LeeFecha(std::string_view texto, const Regional &regional)
{
    const auto momento = LeeFechaHora(texto, regional);
    if (!momento)
        return std::nullopt;
    // The time part is dropped; a text holding only a time gives kDiaCero.
    return floor<days>(*momento);
}

} // namespace telvimar
