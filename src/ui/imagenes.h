#pragma once

#include <QIcon>
#include <QPixmap>

namespace telvimar::imagenes {

// The pictures of the program, in its resources.

// A connection kind, by the picture index of the connection lists: 1 "Nueva Conexión",
// 2 "Periodo Actual", 3 "Hoy", 4 dial-up, 5 BBS, 6 voice, 7 fax. Any other index: no picture.
QIcon Conexion(int indice);
// A toolbar button by its position (1 to 14); separators have none.
QIcon Barra(int posicion);
// The traffic light of the notification area, 0 idle, 1 connecting, 2 call in progress.
QIcon Semaforo(int estado);
// The small light of the status bar, same states.
QIcon Bola(int estado);
// Call detection switched off.
QIcon Prohibido();
// The dial-up pictures by their resource numbers: 51 to 54 the frames of a dial in progress,
// 55 connected, 83 the logon dialog's. Any other number: no picture.
QIcon Numerada(int numero);
QIcon Programa();
// The start-up picture, drawn at that size.
QPixmap Presentacion(const QSize &tamano);

} // namespace telvimar::imagenes
