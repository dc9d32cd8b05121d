/*
 * Registers the forms of the twelve digital port panels in one call. Each panel's Registruj adds
 * its form under its own key, so this must run before any of those keys is looked up.
 */
#include "PanelyDigitalnichPortu.h"

#include "Panel_FL415_v300.h"
#include "Panel_FL280_v100.h"
#include "Panel_FL280_v300.h"
#include "Panel_FL437_v100.h"
#include "Panel_FL437_v300.h"
#include "Panel_FL641_v300.h"
#include "Panel_FL7405A_v300.h"
#include "Panel_FL7405A_v310.h"
#include "Panel_FL7405B_v300.h"
#include "Panel_FL7431A_v300.h"
#include "Panel_FL7431B_v300.h"
#include "Panel_FL615_v300.h"

void RegistrujPanelyDigitalnichPortu()
{
    Panel_FL415_v300::Registruj();
    Panel_FL615_v300::Registruj();
    Panel_FL280_v100::Registruj();
    Panel_FL280_v300::Registruj();
    Panel_FL437_v100::Registruj();
    Panel_FL437_v300::Registruj();
    Panel_FL641_v300::Registruj();
    Panel_FL7405A_v300::Registruj();
    Panel_FL7405A_v310::Registruj();
    Panel_FL7405B_v300::Registruj();
    Panel_FL7431A_v300::Registruj();
    Panel_FL7431B_v300::Registruj();
}
