#include "FeatureWindows.h"

void registerAccountCommands(TFormMainSC &, TDataSC &)
{
}
