#include "ui/imagenes.h"

#include "dialup/marcado.h"

#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QImageReader>

#include <array>

namespace telvimar::imagenes {

namespace {

// Read as PNG by Qt's own reader: left to detect the format, Qt would load every image plugin
// to ask it, and start-up would pay for that.
QImage Lee(const QString &ruta)
{
    QImageReader lector(ruta, "PNG");
    lector.setAutoDetectImageFormat(false);
    return lector.read();
}

QString Ruta(const char *nombre, const char *sufijo = "")
{
    return QStringLiteral(":/imagenes/%1%2.png").arg(QLatin1String(nombre), QLatin1String(sufijo));
}

QIcon Recurso(const char *nombre)
{
    // Each picture is read once, then shared: the progress window animates twice a second and
    // the light changes with every call. Never freed: a pixmap must not outlive the application.
    static auto *cargados = new QHash<QString, QIcon>;
    auto cargado = cargados->constFind(QLatin1String(nombre));
    if (cargado == cargados->constEnd()) {
        QIcon icono;
        icono.addPixmap(QPixmap::fromImage(Lee(Ruta(nombre))));
        // Drawn at twice the size for screens that scale by two, and read only when there is
        // one: start-up would otherwise decode every picture twice.
        if (qGuiApp->devicePixelRatio() > 1) {
            QPixmap doble = QPixmap::fromImage(Lee(Ruta(nombre, "@2x")));
            doble.setDevicePixelRatio(2);
            icono.addPixmap(doble);
        }
        cargado = cargados->insert(QLatin1String(nombre), icono);
    }
    return *cargado;
}

template <std::size_t N>
QIcon DeTabla(const std::array<const char *, N> &nombres, int indice, int primero)
{
    const int i = indice - primero;
    if (i < 0 || i >= static_cast<int>(N) || nombres[i] == nullptr)
        return {};
    return Recurso(nombres[i]);
}

} // namespace

QIcon Conexion(int indice)
{
    static constexpr std::array<const char *, 7> nombres{
        "conexion_nueva", "conexion_periodo", "conexion_hoy", "conexion_ras",
        "conexion_bbs", "conexion_voz", "conexion_fax"};
    return DeTabla(nombres, indice, 1);
}

QIcon Barra(int posicion)
{
    static constexpr std::array<const char *, 14> nombres{
        nullptr, "barra_opciones", nullptr, "barra_siempre_visible", nullptr,
        "barra_modo_atr", "barra_modo_bbs", "barra_modo_manual", nullptr,
        "barra_propiedades", "barra_iconos_grandes", "barra_detalles", nullptr, "barra_ayuda"};
    return DeTabla(nombres, posicion, 1);
}

QIcon Semaforo(int estado)
{
    static constexpr std::array<const char *, 3> nombres{"semaforo_0", "semaforo_1", "semaforo_2"};
    return DeTabla(nombres, estado, 0);
}

QIcon Bola(int estado)
{
    static constexpr std::array<const char *, 3> nombres{"bola_0", "bola_1", "bola_2"};
    return DeTabla(nombres, estado, 0);
}

QIcon Prohibido() { return Recurso("semaforo_prohibido"); }

QIcon Numerada(int numero)
{
    if (numero == kIconoLogon)
        return Recurso("logon");
    static constexpr std::array<const char *, 5> nombres{"marcando_1", "marcando_2", "marcando_3", "marcando_4",
                                                         "conectado"};
    return DeTabla(nombres, numero, kIconoMarcando);
}

QIcon Programa() { return Recurso("telvimar"); }

QPixmap Presentacion(const QSize &tamano)
{
    return QPixmap::fromImage(
        Lee(Ruta("presentacion", "@2x")).scaled(tamano, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

} // namespace telvimar::imagenes
