/*
 * OnlinePage does nothing; ResetOnlinePage sets both edit-field indices back to zero.
 */
#include "core/online_page.h"

int EditField = 0;
int PrevEditField = 0;

void OnlinePage(int, int) {}

void ResetOnlinePage() {
  EditField = 0;
  PrevEditField = 0;
}
