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
// The CVD set typed as α, δ, β and bound as A, B, C.
int enter_callendar_coeff();

// 1 when every value is in its range (cvd_in_range, its_in_range);
// otherwise the error window until a key, and 0.
int valid_cvd_coeff(double a, double b, double c);
int valid_its_coeff(double a4, double b4, double a8, double b8);

}  // namespace rtd
