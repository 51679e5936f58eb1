#pragma once

#include <QMainWindow>

class EncoderWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit EncoderWindow(QWidget *parent = nullptr);
};
