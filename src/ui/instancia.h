#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QSocketNotifier;

namespace telvimar {

// One copy of the program per user. The first copy holds a lock on a file in the user's runtime
// folder for as long as it runs (the system lets it go when the process ends, however it ends)
// and listens on a local socket beside it; a later copy finds the lock taken and asks the
// first, through the socket, to come to the front. Plain sockets rather than Qt Network:
// loading that library would cost every start-up a megabyte or two.
class InstanciaUnica final : public QObject {
    Q_OBJECT
public:
    // `carpeta`: where the copies find each other; empty for the user's runtime folder.
    explicit InstanciaUnica(QString carpeta = {}, QObject *parent = nullptr);
    ~InstanciaUnica() override;

    // True when this is the only copy running: the lock is now held and the socket listens.
    bool Reclama();
    // Asks the copy that holds the lock to come to the front; false when it cannot be reached.
    bool PideActivacion();

signals:
    // Another copy was started and asks this one to come to the front.
    void ActivacionPedida();

private:
    void AtiendeConexion();
    QString RutaSocket() const;

    QString carpeta_;
    int bloqueo_ = -1;
    int escucha_ = -1;
    std::unique_ptr<QSocketNotifier> aviso_;
};

} // namespace telvimar
