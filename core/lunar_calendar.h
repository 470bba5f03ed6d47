// The Korean lunisolar calendar of the lunar years 1841 to 2043: conversion
// of lunar dates to solar (Gregorian) dates and back, and the names of
// years and days in the sixty-name cycle of stems and branches.
#pragma once

constexpr int LUNAR_FIRST_YEAR = 1841;
constexpr int LUNAR_LAST_YEAR = 2043;
constexpr int LUNAR_YEARS = LUNAR_LAST_YEAR - LUNAR_FIRST_YEAR + 1;

// One row per lunar year, one kind per month: 1 a month of 29 days, 2 of 30
// days; with a leap month after it: 3 29 + 29, 4 29 + 30, 5 30 + 29,
// 6 30 + 30 days. Lunar 1841-01-01 is solar 1841-01-23.
extern const unsigned char lunarMonthTable[LUNAR_YEARS][12];

// A cycle name: stem and branch (one two-byte character and a NUL each)
// and the branch's animal (at most 6 bytes and a NUL); 13 bytes in all.
struct LunarCycleName {
  char stem[3];
  char branch[3];
  char animal[7];
};

extern "C" {

// 1, or 0 with "입력된 데이타가 지정된 범위를 벗어났습니다." in the error
// state for a date outside the table (leap 1 asks for the leap month).
int lunarToSolar(int year, int month, int day, int leap, int* solarYear, int* solarMonth, int* solarDay);
int solarToLunar(int year, int month, int day, int* lunarYear, int* lunarMonth, int* lunarDay, int* leap);

// The cycle name of a year, or of a solar day, into a 13-byte record.
void yearCycleName(int year, char* out);
void dayCycleName(int year, int month, int day, char* out);
}
