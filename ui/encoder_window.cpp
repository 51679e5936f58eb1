#include "ui/encoder_window.h"

#include "app/constants.h"

EncoderWindow::EncoderWindow(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(APP_NAME);
}
