#pragma once

#include "control/superficie_principal.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace telvimar {

// A main window with no widgets: it keeps what the engine shows, so that the engine runs
// from a terminal, and, when asked, writes down every effect in order, so that a test can
// watch a call tick by tick.
class SuperficieMemoria : public SuperficiePrincipal {
public:
    // What the window shows now.
    std::string captionInicio;
    bool inicioHabilitado = false;
    std::string captionConectar;
    std::array<std::string, 5> paneles{};  // panels 1 to 5; the fifth holds the light as text
    int semaforo = 0;
    std::string textoReloj;
    std::uint32_t fondoReloj = 0;
    std::uint32_t digitosReloj = 0x00FF00;
    bool relojVisible = true;
    FilasConexiones filas;
    std::string seleccionado;
    std::optional<FilaLista> filaSeleccionada;
    std::map<std::pair<Fila, int>, std::string> celdas;
    bool vistaDetalles = true;
    bool relojEnMarcha = false;
    bool controlHabilitado = false;
    std::int32_t msSiguienteTick = -1;  // as last programmed
    bool menusConfiguracion = true;
    int modoPulsado = -1;
    std::array<bool, 3> modoHabilitado{true, true, true};
    std::string motivoSinBBS;
    bool conexionesHabilitadas = true;
    std::string tituloMinimizado;
    std::string avisoServicio;
    bool cursorEspera = false;
    bool barraFlotante = false;
    std::map<std::string, std::string, std::less<>> panelesBarra;

    // With `grabando` on, each effect is written down as one line: "Panel 2 = 3",
    // "Semaforo 1", "Reloj 00:00:15", ...
    bool grabando = false;
    std::vector<std::string> sucesos;
    // Lines of the log that start with `prefijo`.
    std::vector<std::string> Sucesos(std::string_view prefijo) const;

    void PonTextoReloj(const std::string &texto) override;
    std::string TextoReloj() const override { return textoReloj; }
    void PonColoresReloj(std::uint32_t fondo, std::uint32_t digitos) override;
    std::uint32_t ColorFondoReloj() const override { return fondoReloj; }
    std::uint32_t ColorDigitosReloj() const override { return digitosReloj; }

    void PonCaptionInicio(const std::string &texto) override;
    std::string TextoInicio() const override { return captionInicio; }
    void HabilitaInicio(bool habilitado) override;
    bool InicioHabilitado() const override { return inicioHabilitado; }
    void PonCaptionConectar(const std::string &texto) override;
    void PonPanel(Panel panel, const std::string &texto) override;
    std::string TextoPanel(Panel panel) const override;
    void PonSemaforo(int estado) override;
    bool RelojVisible() const override { return relojVisible; }
    void ActualizaListaConexiones(const FilasConexiones &filas, const std::string &conexionActual) override;
    void SeleccionaItem(const std::string &nombre) override;
    std::optional<FilaLista> FilaSeleccionada() const override { return filaSeleccionada; }
    void EnfocaLista() override;
    void PonCelda(Fila fila, Columna columna, const std::string &texto) override;
    bool VistaDetalles() const override { return vistaDetalles; }
    void PonRelojEnMarcha(bool enMarcha) override;
    void PonControlHabilitado(bool habilitado) override;
    void ProgramaTick(std::int32_t ms) override { msSiguienteTick = ms; }
    void HabilitaMenusConfiguracion(bool habilitados) override;
    void PulsaModo(int modo) override;
    void HabilitaModo(int modo, bool habilitado) override;
    void ExplicaModoBBS(const std::string &motivo) override { motivoSinBBS = motivo; }
    void HabilitaConexiones(bool habilitado) override;
    void PonTituloMinimizado(const std::string &titulo) override;
    void PonAvisoServicio(const std::string &texto) override;
    void PonCursorEspera(bool espera) override;
    void ProcesaMensajesPendientes() override;
    void CambiaWinEstadoAlConectar() override;
    bool BarraFlotanteVisible() const override { return barraFlotante; }
    void PonPanelBarra(std::string_view clave, const std::string &texto) override;
    void AjustaBarraFlotante() override;
    void CierraBarraFlotante() override;

    // The cell last put in a row's column; empty when none was.
    std::string Celda(Fila fila, Columna columna) const;

private:
    void Anota(std::string suceso);
};

} // namespace telvimar
