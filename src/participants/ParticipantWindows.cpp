#include "app/FeatureWindows.h"

void registerParticipantWindows(TFormMainSC &, TDataSC &)
{
}
