#include "platform/viewer/Viewer.h"

QString Viewer::Version()
{
    return QStringLiteral(TAMBRELIX_VERSION);
}

int Viewer::WindowCount() const
{
    return 0;
}

void Viewer::CloseAll()
{
}

void Viewer::Quit()
{
    CloseAll();
}
