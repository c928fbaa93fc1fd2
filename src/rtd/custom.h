// The custom table: a new R0 for the current table, or platinum curves from
// the user's own Callendar-Van Dusen or ITS-90 deviation coefficients, held
// in slot cust of the table list.
#pragma once

namespace rtd {

// The custom menu; returns when the user leaves it.
void custom_table();

// 1 when a custom R0 was stored. Each leaves its window open.
int enter_r0();
int enter_pt_coeff();
// 1 when the coefficients were accepted and bound, 0 on Esc.
int enter_cvd_coeff();
int enter_its_coeff();

// 1 when every value is in its range (a non-finite one never is); otherwise
// the error window until a key, and 0.
int valid_cvd_coeff(double a, double b, double c);
// The same checks without the window.
bool cvd_in_range(double a, double b, double c);
bool its_in_range(double a4, double b4, double a8, double b8);

// What accepting a custom curve does: the custom slot made from the current
// table (a new R0, or platinum CVD / ITS-90 coefficients with their code,
// range and binding) and made current. use_custom_r0 is false, and changes
// nothing, for an R0 outside R0_LOWEST … R0_HIGHEST.
bool use_custom_r0(double r0);
void use_custom_cvd(double a, double b, double c);
void use_custom_its(double a4, double b4, double a8, double b8);
int valid_its_coeff(double a4, double b4, double a8, double b8);

}  // namespace rtd
