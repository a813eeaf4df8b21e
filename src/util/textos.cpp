/*
 * Keeps the program's numbered texts in one constant table in ascending number order and finds
 * them by binary search. A compile-time check stops the build if the table is out of order or
 * repeats a number, so a search finds the single entry for a number or none. CargaTexto and
 * ExisteTexto both go through Busca. TextoRecurso loads a text and hands it to
 * SustituyeMarcadores, which fills its "|n" placeholders pair by pair. The table is static and
 * read-only, so lookups need no setup and share no mutable state.
 */
#include "util/textos.h"

#include "util/cadenas.h"
#include "util/titulo.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace telvimar {

namespace {

// Pairs a text with the number callers ask for it by; the search compares only the number.
struct TextoNumerado {
    // All numbers fit in 16 bits; the largest is 19999. Numbers are grouped by use: 611 to 637 are
    // the 27 tips that text 610 counts, so adding a tip also means raising the count held in 610.
    std::uint16_t numero;
    // Views a string literal, which has static storage, so the view stays valid for the whole run;
    // CargaTexto still copies it into a std::string.
    std::string_view texto;
};

// Sorted by number.
constexpr TextoNumerado kTextos[] = {
    {200, "Acerca de Telvimar"},
    {201, "Telvimar Versión |1 (Revisión |2) para Linux (|3 bits)"},
    {230, "Aceptar"},
    {231, "Cancelar"},
    {232, "Ayuda"},
    {600, "Consejo del día"},
    {601, "Si&guiente"},
    {602, "&Anterior"},
    {603, "&Ver los consejos cada vez que se inicie el programa"},
    {604, "Sabía que..."},
    {610, "27"},
    {611, "|1 puede permanecer siempre visible en pantalla encima del resto de las ventanas. Para ello puede pulsar el botón Siempre Visible de la Barra de Herramientas"},
    {612, "Puede realizar conexiones a Internet e Infovía con |1. Para ello utilice el Asistente de conexiones y seleccione una conexión de Acceso telefónico a redes"},
    {613, "Puede situar el Mini-Icono de |1 en el área de notificación del escritorio (junto al reloj). Para ello vaya a las opciones de pantalla y seleccione Mini-Icono de la lista Iniciar como"},
    {614, "Puede actualizar los archivos de llamadas cada vez que se facture un paso y evitar pérdidas de información"},
    {615, "Puede obtener ayuda para cada parte de |1 pulsando la tecla F1 en la ventana que esté usando, o con el botón Ayuda de las ventanas que lo tienen"},
    {616, "|1 ha sido desarrollado con las últimas herramientas de programación de C++ y Qt, obteniendo un autentico programa ejecutable más rápido y consumiendo mucha menos memoria que versiones anteriores y programas similares"},
    {617, "Puede hacer que |1 se convierta en una Barra Flotante en la pantalla con información de la llamada que esté efectuando y que puede trasladarla con el puntero del ratón donde desee"},
    {618, "Puede emitir un aviso sonoro (tipo WAV) cada vez que se conecte y se desconecte. Y también cuando transcurra un tiempo determinado. Para ello acceda a las opciones de pantalla"},
    {619, "Puede cargar programas cuando establezca una conexión de Acceso telefónico a redes. Para ello acceda a las opciones de programas"},
    {620, "Puede discriminar llamadas con una duración inferior a un tiempo determinado. Para ello acceda a las Opciones Generales"},
    {621, "Puede controlar las llamadas que efectúe a un BBS mediante módem"},
    {622, "|1 incorpora un Marcador telefónico que le permite efectuar llamadas de voz"},
    {623, "Puede obtener un menú haciendo clic con el botón derecho del ratón sobre el Mini-Icono de |1 en el área de notificación del escritorio, junto al reloj"},
    {624, "Puede utilizar menús de contexto en gran parte de |1, accesibles haciendo clic con el botón derecho del ratón"},
    {625, "Puede controlar una llamada de Acceso telefónico a redes efectuada por otro programa distinto a |1"},
    {626, "|1 inicia el control de la llamada telefónica justamente al iniciar la validación de la contraseña"},
    {627, "Tiene la opción de no mostrar la ventana inicial de presentación"},
    {628, "Puede acceder directamente al archivo estadístico de control de llamadas de una conexión haciendo clic con el botón derecho del ratón sobre el icono de una conexión"},
    {629, "Puede conocer los acumulados (dinero, tiempo, pasos) de un rango de llamadas. Para ello haga clic con el botón derecho del ratón sobre 'Periodo Actual' o sobre cualquier conexión y seleccione 'Archivo estadístico'. Luego con el ratón seleccione las llamadas que desea sumar. Abajo, en la barra de estado, se mostrarán los totales"},
    {630, "Puede obtener un aviso sonoro al transcurrir un determinado tiempo. Pero también puede forzar a desconectar automáticamente al pasar un determinado tiempo."},
    {631, "|1 es utilizado por miles de usuarios y que probablemente sea el programa de control de gasto telefónico más usado"},
    {632, "|1 incluye las principales tarifas telefónicas y que es puntualmente actualizado siempre que se produce alguna modificación de las mismas"},
    {633, "|1 ha obtenido diversos premios y menciones de revistas especializadas y publicaciones generales"},
    {634, "|1 tiene un espacio en Internet dedicado exclusivamente al programa donde encontrará las versiones más actuales, información y pequeños trucos (en " TELVIMAR_WEB ")"},
    {635, "Puede obtener un aviso sonoro al transcurrir un determinado tiempo. Pero también puede forzar a desconectar automáticamente al pasar un determinado tiempo."},
    {636, "Podra consultar cualquier duda a través de correo electrónico (e-mail) " TELVIMAR_CORREO},
    {637, "Podrá Imprimir la Factura Virtual (Archivo de Control de Llamadas) de una forma Totalmente Visual, viendo antes de imprimir una Presentación Preliminar"},
    {720, "Asistente para nueva Conexión |1"},
    {721, "< &Atrás"},
    {722, "Si&guiente >"},
    {723, "&Finalizar"},
    {724, "Número de Teléfono:"},
    {725, "Tarifa:"},
    {726, "Archivo de Llamadas:"},
    {727, "Tipo de Conexión"},
    {731, "Acceso Telefónico a Redes"},
    {732, "BBS"},
    {733, "Voz"},
    {734, "Fax"},
    {741, "Asistente para Conexiones"},
    {742, "Este asistente le ayudará a definir rápidamente las nuevas conexiones controladas por Telvimar\n\nSe le pedirá que escriba o selecciones diversos datos necesarios.\n\nPara obtener ayuda sobre esta ventana pulse la tecla F1 en cualquiera de sus pasos.\n\nHaga clic en Siguiente para continuar"},
    {743, "Tipo de Conexión"},
    {744, "Seleccione el tipo de conexión haciendo clic sobre los diferentes iconos"},
    {745, "Periodo y Archivo de Llamadas"},
    {746, "En esta sección se establecerá:\n - La fecha de Inicio del Periodo (hacer clic sobre el icono del calendario)\n - Número de Periodos\n - Duración del Periodo\n - Archivo de llamadas para guardar la información de las llamadas"},
    {747, "Nombre de la Conexión"},
    {748, "Seleccione el nombre de la Conexión de Acceso telefónico a redes\nPulse el botón Nueva... si desea crear un nuevo Acceso\n y seleccione la tarifa telefónica"},
    {749, "Escriba el nombre de la Conexión y\nseleccione la tarifa telefónica"},
    {780, "Nombre:"},
    {781, "El Nombre de Archivo |1 no es válido."},
    {782, "Esta Conexión ya existe.\nSeleccione o escriba un nombre distinto"},
    {783, "No existe ninguna conexión de Acceso telefónico a redes actualmente en sus sistema Linux\nPulse el botón Nuevo... para crear una nueva."},
    {801, "Telvimar version |1  |2  Archivo de Control de Llamadas Telefonicas"},
    {802, "Usuario...............: |1"},
    {803, "Total Pasos...........:                       Periodo:             -"},
    {804, "Total Llamadas........:"},
    {805, "Tiempo Conexion.......:"},
    {806, "Importe Total.........:"},
    {807, "Conexion    Tarifa          Fecha     Inicio   Final   Duracion Pasos   Importe"},
    {850, "Conectar a |1"},
    {851, "Escriba el nombre del usuario y contraseña"},
    {852, "&Nombre:"},
    {853, "&Contraseña:"},
    {854, "&Editar la Conexión..."},
    {855, "&Guardar contraseña"},
    {900, "Conectando con |1"},
    {902, "&Detalles >>"},
    {903, "<< &Detalles"},
    {904, "El equipo no está recibiendo respuesta desde el módem.|1Cerciórese de que el módem esté enchufado y, si fuera necesario, apáguelo y vuelva encenderlo."},
    {905, "No es posible establecer la conexión de |1.|2Compruebe la configuración.|3Error |4: |5"},
    {906, "Acceso telefónico a redes"},
    {907, "Desconectando..."},
    {908, "Estado: |1"},
    {951, "Información de la Conexión |1"},
    {952, "Dispositivo:"},
    {953, "Tipo de Dispositivo:"},
    {954, "Estado de la Conexión:"},
    {955, "Estación de Trabajo:"},
    {956, "Dirección IP:"},
    {957, "Dirección IPX:"},
    {958, "Núm. Adaptador (LANA):"},
    {959, "Velocidad:"},
    {1001, "Conectar"},
    {1002, "Desconectar"},
    {1003, "Iniciar"},
    {1004, "Parar"},
    {1005, "Marcar"},
    {1006, "¿Realmente desea eliminar la Conexión |1 de la Lista?"},
    {1007, "Habilitar"},
    {1008, "Deshabilitar"},
    {1009, "Actualmente se está controlando una llamada.\n\n¿Desea realmente Cerrar |1?"},
    {1010, "Han transcurrido |1 minutos desde que se inicio la llamada telefónica.\n"},
    {1011, "¿ Desea desconectar ?\n(Pulse Si para desconectar Ahora,\nPulse No para recibir de nuevo este aviso dentro de |1 minutos,\nPulse Cancelar para no recibir más este aviso)."},
    {1012, "¿ Desea recibir de nuevo este aviso dentro de |1 minutos ?"},
    {1101, "&Tarifa:"},
    {1102, "Archivo de &llamadas:"},
    {1103, "Ú&ltima conexión:"},
    {1104, "Tiempo &acumulado:"},
    {1105, "Número de lla&madas:"},
    {1106, "&Gasto:"},
    {1107, "&Número de teléfono:"},
    {1108, "&Propiedades Acceso telefónico a redes..."},
    {1109, "&Inicio Período:"},
    {1110, "&Duración:"},
    {1111, "&Período:"},
    {1301, "Programa:"},
    {1303, "Ruta de Acceso:"},
    {1304, "Parámetros del programa:"},
    {1305, "Iniciar como:"},
    {1306, "Cerrar al Desconectar:"},
    {1310, "Normal"},
    {1311, "Minimizado"},
    {1312, "Maximizado"},
    {1440, "Normal"},
    {1441, "Minimizado"},
    {1442, "Mini-Icono"},
    {1443, "No Cambiar"},
    {1450, "¿Realmente desea eliminar el Programa |1 de la Lista?"},
    {1501, "Hay otro programa utilizando el dispositivo de telefonía seleccionado.\nIntente de nuevo la operación una vez que el otro programa haya finalizado."},
    {1601, "Se han efectuado modificaciones.\n\n¿Desea guardar los cambios?"},
    {1701, "¿ Desea desactivar "},
    {1702, "¿ Desea activar "},
    {1703, "la Llamada en Espera "},
    {1704, "el Contestador "},
    {1705, "marcando "},
    {1706, "Confirmación"},
    {1707, "Desactivando "},
    {1708, "Activando "},
    {1709, " ..."},
    {1710, " ?"},
    {5000, "El programa |1 ya se encuentra Abierto y ejecutándose.\nSi está en forma de Mini-Icono en el área de notificación del escritorio (junto al reloj del Sistema),\nhaga clic en el Mini-Icono en forma de Semáforo"},
    {5002, "No se ha encontrado el conjunto de opciones de Inicio.\nPor favor, ejecute de nuevo el programa de instalación."},
    {5003, "Información incompleta o incorrecta. Pulse F1 para obtener Ayuda."},
    {5004, "El Archivo\n|1\nno existe"},
    {5005, "El Editor\n|1\nno existe"},
    {5006, "La fecha no es correcta"},
    {5007, "El número no es correcto"},
    {5008, "El tiempo no es correcto"},
    {5011, "Se ha producido el error |1\n(|2)."},
    {5012, "No puede controlar automáticamente el Acceso telefónico a Redes\npara la conexión |1\nporque no se ha configurado para Telvimar.\n\n¿Desea iniciar el asistente de Conexiones?"},
    {5013, "No Disponible"},
    {5014, "No se encuentra fichero de Ayuda\n|1\nLa Ayuda no estará disponible."},
    {5015, "La Tarifa |1 de la conexión |2 no existe.\nSe usará la tarifa |3"},
    {5016, "No existe ninguna tarifa.\nSe va a crear una tarifa de ejemplo."},
    {5017, "No está instalado Acceso telefónico a redes.\n(en Linux lo proporcionan NetworkManager o pppd: instale uno de ellos con el gestor de paquetes de su distribución)\n\nTelvimar no podrá crea este tipo de conexiones\n\nPulse el botón Ayuda para conocer como instalar Acceso telefónico a redes"},
    {5018, "El nombre |1 de la tarifa no es válido.\nNo puede comenzar con un número."},
    {5019, "Ya existe una Tarifa con el nombre |1."},
    {5021, "El nombre |1 de la tarifa no es válido.\nEste nombre está reservado a Tarifas Especiales."},
    {5040, "Periodo Actual"},
    {5041, "Hoy"},
    {5042, "Acceso Telefónico a Redes"},
    {5043, "BBS"},
    {5044, "Voz"},
    {5045, "Fax"},
    {5100, "Año"},
    {5101, "Trimestre"},
    {5102, "Mes"},
    {5103, "Semana"},
    {5104, "Día"},
    {5200, "Software\\Orvande\\Telvimar\\2.0\\Inicio"},
    {5201, "MostrarSplash"},
    {10000, "Abriendo el puerto de comunicaciones..."},
    {10001, "El puerto de comunicaciones ha sido abierto correctamente"},
    {10002, "Tratando de conectarse al dispositivo: |1, Tipo: |2 ..."},
    {10003, "Conectado al dispositivo: |1, Tipo: |2"},
    {10004, "Todos los dispositivos de comunicaciones están conectados y preparados"},
    {10005, "Verificando el nombre de usuario y la contraseña..."},
    {10006, "Notificación de autentificación"},
    {10007, "Volviendo a verificar el nombre de usuario y la contraseña..."},
    {10008, "Autentificando retrollamada"},
    {10009, "Cambio de contraseña"},
    {10010, "Verificando el proyecto..."},
    {10011, "Verificando la velocidad del enlace..."},
    {10012, "Verificando respuesta"},
    {10013, "Volviendo a verificar el nombre de usuario y la contraseña..."},
    {10014, "Verificado el nombre de usuario y la contraseña"},
    {10015, "Preparando retrollamada"},
    {10016, "Esperando pausa del módem..."},
    {10017, "Esperando retrollamada..."},
    {10018, "Red completamente configurada"},
    {10019, "Tratando de abrir el puerto de comunicaciones"},
    {10020, "Retrollamada completada"},
    {10021, "Iniciando la sesión de red"},
    {14096, "Interactivo"},
    {14097, "Volviendo a autentificar"},
    {14098, "Retrollamada establecida por quien llama"},
    {14099, "La contraseña ha caducado"},
    {18192, "Conectado"},
    {18193, "Desconectado"},
    {19999, "Estado desconocido"},
};


// Checks at compile time that each number is strictly greater than the one before. Because the
// test is >= rather than >, a repeated number fails as well as a descending one: 1310 followed by
// 1310 fails, and 1310 followed by 1311 passes.
constexpr bool Ordenada()
{
    // Starts at 1 so that each entry is compared with its predecessor.
    for (std::size_t i = 1; i < std::size(kTextos); ++i)
        if (kTextos[i - 1].numero >= kTextos[i].numero)
            return false;
    return true;
}
// Stops the build when an entry is added out of place, because the binary search in Busca would
// otherwise miss texts without any error.
static_assert(Ordenada(), "the numbered texts must stay sorted by number");

// Returns the entry with exactly that number, or nullptr when the table has none.
const TextoNumerado *Busca(int numero)
{
    const auto *fin = std::end(kTextos);
    // lower_bound gives the first entry whose number is not below the one asked for. The
    // comparator takes the entry first and the int second, which is the order lower_bound passes
    // them. The uint16_t is promoted to int, so a negative number stops on the first entry and a
    // number above 19999 runs to the end; both then come back as nullptr.
    const auto *it = std::lower_bound(std::begin(kTextos), fin, numero,
                                      [](const TextoNumerado &t, int n) { return t.numero < n; });
    // lower_bound can stop on a larger number, so the match must be checked. Asking for 605 stops
    // on 610 and gives nullptr, and asking for 19999 returns the last entry. The comparison with
    // fin comes first because fin must not be dereferenced.
    return it != fin && it->numero == numero ? it : nullptr;
}

} // namespace

std::string CargaTexto(int numero)
{
    const TextoNumerado *t = Busca(numero);
    // No entry holds an empty text, so an empty result here always means the number is unknown.
    return t ? std::string(t->texto) : std::string();
}

bool ExisteTexto(int numero)
{
    // Uses the same lookup as CargaTexto, so the two always agree on which numbers exist.
    return Busca(numero) != nullptr;
}

// Takes the text by value, rewrites it once per pair in the order given, and returns it. An empty
// pair list returns the text unchanged.
std::string SustituyeMarcadores(std::string texto, std::initializer_list<ParMarcador> pares)
{
    // Each pass runs Reemplaza over the whole current text. For text 1010 with the pair {"|1",
    // 15}, ValorTexto turns the integer into "15", giving "Han transcurrido 15 minutos desde que
    // se inicio la llamada telefónica.\n". Text 905 needs five pairs, from "|1" to "|5".
    for (const auto &[marcador, valor] : pares)
        texto = Reemplaza(texto, marcador, valor.Texto());
    return texto;
}

std::string TextoRecurso(int numero, std::initializer_list<ParMarcador> pares)
{
    // The text is loaded before any pair is applied, so a pair only ever sees the table's text for
    // that number, or empty text for an unknown number.
    return SustituyeMarcadores(CargaTexto(numero), pares);
}

} // namespace telvimar
