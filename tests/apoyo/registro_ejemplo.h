#pragma once

#include "apoyo/entorno.h"
#include "config/regedit.h"
#include "config/registro.h"
#include "platform/reloj.h"
#include "util/formato.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace telvimar::prueba {

// Today as the Spanish reference writes a date, for records whose billing period is today's.
inline std::string HoyTexto() { return FechaCorta(RelojSistema().Hoy(), Regional::Referencia()); }

// The hive of a user with a dial-up connection "Infovia", a bulletin board "Tablón" (the last
// one used) and a voice line "Casa", each with this month's totals, over the tariff "Normal";
// the main window with its toolbar, list (in details) and status bar, placed at 100, 80 and
// 400 x 300 pixels, shown normal, without splash or tip. Dates are today's, in the Spanish
// reference's form.
inline std::string RegistroEjemplo()
{
    const std::string hoy = HoyTexto();
    const std::string raiz = "[HKEY_CURRENT_USER\\Software\\Orvande\\Telvimar\\2.0";
    std::string texto = "REGEDIT4\n\n" + raiz + "\\Inicio]\n\"MostrarSplash\"=\"0\"\n\"MostraTip\"=\"0\"\n"
                        "\"WinEstadoInicial\"=\"0\"\n\n" +
                        raiz + "\\Pantalla]\n\"Posicion\"=\" 1500, 1200, 6000, 4500\"\n\"VerConexiones\"=\"-1\"\n"
                               "\"VerBarraHerramientas\"=\"-1\"\n\"VerBarraEstado\"=\"-1\"\n\"ListView\"=\"3\"\n\n" +
                        raiz + "\\General]\n\"Modo\"=\"0\"\n\n";
    for (const char *dia : {"LAV", "SAB", "DOM"})
        texto += raiz + "\\Tarifas\\Normal\\" + dia + "]\n\"t1\"=\"0;86400;2;180000;0;65280\"\n\"UltimoTramo\"=\"1\"\n\n";
    texto += raiz + "\\Conexiones]\n\"ConexionUltima\"=\"Tablón\"\n\n";
    struct Valores {
        const char *nombre, *tipo, *gasto, *tiempo, *llamadas, *duracion;
    };
    const Valores registros[] = {
        {"Infovia", "4", "1234,5", "3725", "12", "2"}, {"Tablón", "5", "11,4", "600", "2", "2"},
        {"Casa", "6", "0", "0", "0", "2"},            {"Telvim", "2", "1245,9", "4325", "14", "2"},
        {"Hoy", "3", "5,7", "120", "1", "4"},
    };
    for (const Valores &r : registros)
        texto += raiz + "\\Conexiones\\" + r.nombre + "]\n\"TipoConexion\"=\"" + r.tipo + "\"\n\"Tarifa\"=\"Normal\"\n" +
                 "\"Gasto\"=\"" + r.gasto + "\"\n\"TiempoAcumulado\"=\"" + r.tiempo + "\"\n\"NumeroLlamadas\"=\"" +
                 r.llamadas + "\"\n\"UltimaConexion\"=\"" + hoy + " 09:30:00\"\n\"PeriodoInicio\"=\"" + hoy +
                 "\"\n\"PeriodoDuracion\"=\"" + r.duracion + "\"\n\"NumeroPeriodos\"=\"1\"\n\"FicheroLog\"=\"\"\n\n";
    return texto;
}

// Imports REGEDIT4 text into the hive file, creating it.
inline void PreparaRegistro(const std::filesystem::path &archivo, const std::string &texto)
{
    std::string error;
    const std::unique_ptr<Registro> registro = Registro::Abre(archivo, error);
    ASSERT_TRUE(registro) << error;
    ASSERT_TRUE(ImportaRegedit(*registro, texto, error)) << error;
}

// The stored text under `raiz`, or "<falta>" when the value or its key does not exist.
inline std::string LeeTexto(Registro &registro, Clave raiz, std::string_view ruta, std::string_view nombre)
{
    Clave clave = 0;
    if (!registro.AbrirClave(raiz, ruta, clave))
        return "<falta>";
    std::string texto;
    registro.LeerValor(clave, nombre, texto, "<falta>");
    registro.CerrarClave(clave);
    return texto;
}

// The same, under the program's own key.
inline std::string LeeTextoPrograma(Registro &registro, std::string_view ruta, std::string_view nombre)
{
    return LeeTexto(registro, HKEY_CURRENT_USER, std::string(kRutaRaiz) + "\\" + std::string(ruta), nombre);
}

} // namespace telvimar::prueba
