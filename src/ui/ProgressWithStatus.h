#pragma once

class QLabel;
class QProgressBar;
class QWidget;

// The progress bar of a window ("ProgressBar1") with its status label ("Lb") centred inside it,
// the label hidden until a long operation shows a status there.
namespace ProgressWithStatus {

QProgressBar *make(QWidget *parent, QLabel *&status);

}
