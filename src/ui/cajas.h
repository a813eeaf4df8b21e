#pragma once

#include "util/regional.h"

#include <QSpinBox>

class QLineEdit;

namespace telvimar {

// A read-only number box with its scroll arrows: only the arrows, the up and down keys and the
// wheel change it. Hours and minutes show two digits.
class CajaNumero : public QSpinBox {
    Q_OBJECT
public:
    explicit CajaNumero(int digitos = 1, QWidget *parent = nullptr);

    // Digits may be typed too, within the box's range.
    void AdmiteCifras();

protected:
    QString textFromValue(int valor) const override;

private:
    int digitos_;
};

// The box takes only digits and the signs a typed number may carry before its decimals
// (SignosDecimalesTecleables), typed or pasted.
void SoloCifras(QLineEdit *caja, const Regional &regional);

} // namespace telvimar
