// The fair yardstick of the start-up benchmark: a bare Qt Widgets program that shows the same
// kind of window as telvimar's main one, a menu bar of four menus, a toolbar, a list with three
// rows and a status bar with five panels, and nothing behind it.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow ventana;
    ventana.setWindowTitle(QStringLiteral("Telvimar"));

    const char *menus[][4] = {{"&Archivo", "&Nueva Conexión...", "&Imprimir...", "&Salir"},
                              {"&Ver", "&Barra de herramientas", "&Conexiones", "Barra de &estado"},
                              {"&Opciones", "&Configuración...", "&Tarifas...", "&Modo"},
                              {"A&yuda", "&Contenido", "&Sugerencias", "&Acerca de Telvimar..."}};
    for (const auto &menu : menus) {
        QMenu *m = ventana.menuBar()->addMenu(QString::fromUtf8(menu[0]));
        for (int i = 1; i < 4; ++i)
            m->addAction(QString::fromUtf8(menu[i]));
    }

    QToolBar *barra = ventana.addToolBar(QString());
    barra->setIconSize(QSize(16, 16));
    for (const QStyle::StandardPixmap icono :
         {QStyle::SP_FileDialogDetailedView, QStyle::SP_TitleBarShadeButton, QStyle::SP_DriveNetIcon,
          QStyle::SP_ComputerIcon, QStyle::SP_MediaPlay, QStyle::SP_FileDialogInfoView,
          QStyle::SP_FileDialogListView, QStyle::SP_DialogHelpButton})
        barra->addAction(ventana.style()->standardIcon(icono), QString());

    auto *lista = new QTreeWidget;
    lista->setHeaderLabels({"Conexión", "Llamadas", "Tiempo", "Importe", "Periodo"});
    for (const char *nombre : {"Infovia", "Tablon", "Casa"})
        new QTreeWidgetItem(lista, {QString::fromUtf8(nombre), "0", "00:00:00", "0,00", "01/12/2026"});
    ventana.setCentralWidget(lista);

    for (const char *texto : {"00:00", "0", "0,00", "Normal", ""})
        ventana.statusBar()->addPermanentWidget(new QLabel(QString::fromUtf8(texto)));

    ventana.resize(400, 300);
    ventana.show();
    return app.exec();
}
