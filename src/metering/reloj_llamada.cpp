/*
 * Keeps the call clock's reading as milliseconds since a start tick, measured with MsEntre so that
 * the tick's wrap-around does not break it. It repaints the canvas only when the text or a colour
 * changes.
 */
#include "metering/reloj_llamada.h"

#include "util/telefono.h"

#include <algorithm>

namespace telvimar {

std::string cReloj::HoraActual() const
{
    return FormatoHHMMSSmmm(horaActualLong_);
}

void cReloj::BackColor(std::uint32_t color)
{
    if (canvas_ && canvas_->ColorFondoReloj() != color)
        canvas_->PonColoresReloj(color, canvas_->ColorDigitosReloj());
}

void cReloj::ForeColor(std::uint32_t color)
{
    if (canvas_ && canvas_->ColorDigitosReloj() != color)
        canvas_->PonColoresReloj(canvas_->ColorFondoReloj(), color);
}

void cReloj::Inicializar(std::int32_t segundos)
{
    const auto s = static_cast<std::uint32_t>(std::clamp(segundos, 0, 59));
    // Backdating the start tick by the clamped seconds makes the next Refresh read them: 30 reads
    // about 30000 ms at once.
    horaInicialLong_ = reloj_.Tick() - s * 1000;
}

void cReloj::Reanuda(std::int32_t ms)
{
    horaInicialLong_ = reloj_.Tick() - static_cast<std::uint32_t>(std::max(ms, 0));
}

void cReloj::Refresh()
{
    // A stopped clock keeps its last reading; it is still painted when its text differs from the
    // last one painted.
    if (enMarcha_)
        horaActualLong_ = MsEntre(horaInicialLong_, reloj_.Tick());
    std::string texto = FormatoHHMMSS(horaActualLong_);
    if (texto == texto_)
        return;
    texto_ = std::move(texto);
    if (canvas_)
        canvas_->PonTextoReloj(texto_);
}

} // namespace telvimar
