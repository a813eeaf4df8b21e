#pragma once

namespace telvimar {

// Help topics by context number. Every "Ayuda" button and F1 names one of these; the help
// window turns it into a page and an anchor of the help pages.
inline constexpr int kAyudaPrincipal = 10000;
inline constexpr int kAyudaBarraFlotante = 12000;
inline constexpr int kAyudaMiniIcono = 13000;
inline constexpr int kAyudaPropiedades = 21000;
inline constexpr int kAyudaAsistente = 22000;
inline constexpr int kAyudaOpciones = 23000;
inline constexpr int kAyudaProgramas = 25000;
inline constexpr int kAyudaPrograma = 25005;
inline constexpr int kAyudaArchivoLlamadas = 26000;
inline constexpr int kAyudaResumen = 26010;
inline constexpr int kAyudaVistaPreliminar = 27000;
inline constexpr int kAyudaFestivos = 28005;
inline constexpr int kAyudaTarifas = 28006;
inline constexpr int kAyudaCalendario = 28010;
inline constexpr int kAyudaTramo = 30000;
inline constexpr int kAyudaModulos = 40000;
inline constexpr int kAyudaAcercaDe = 41000;
inline constexpr int kAyudaConsejo = 42000;
inline constexpr int kAyudaUsoAyuda = 43000;
inline constexpr int kAyudaInstalarATR = 50005;
inline constexpr int kAyudaLogon = 50010;
inline constexpr int kAyudaConectando = 50020;
inline constexpr int kAyudaInfoConexion = 50030;
inline constexpr int kAyudaEntradaSimulada = 50040;
inline constexpr int kAyudaMarcador = 51000;
inline constexpr int kAyudaEstadoLlamada = 51010;
inline constexpr int kAyudaCodigosLinea = 52000;

} // namespace telvimar
