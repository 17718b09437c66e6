/*
 * Builds a one-line text about the camera and the active modes, and paints such a text as a strip
 * along the bottom of the OpenGL viewport. The two steps are separate: StatusText returns a
 * string, and DrawStatusLine accepts any string. Characters are drawn from a small built-in bitmap
 * font as filled rectangles, so no texture or font library is involved. Drawing needs a current
 * OpenGL context and puts back the attributes and matrices it changes.
 */
#include "status_line.h"

#include <GL/gl.h>

#include <cctype>
#include <cstdio>

namespace vistaro::app {

namespace {

// 5 x 7 glyphs, one byte per row from the top, the five low bits left to right.
struct Glyph {
  char c;
  unsigned char rows[7];
};
constexpr Glyph kFont[] = {
    {'0', {14, 17, 19, 21, 25, 17, 14}}, {'1', {4, 12, 4, 4, 4, 4, 14}},
    {'2', {14, 17, 1, 2, 4, 8, 31}},     {'3', {31, 2, 4, 2, 1, 17, 14}},
    {'4', {2, 6, 10, 18, 31, 2, 2}},     {'5', {31, 16, 30, 1, 1, 17, 14}},
    {'6', {6, 8, 16, 30, 17, 17, 14}},   {'7', {31, 1, 2, 4, 8, 8, 8}},
    {'8', {14, 17, 17, 14, 17, 17, 14}}, {'9', {14, 17, 17, 15, 1, 2, 12}},
    {'.', {0, 0, 0, 0, 0, 12, 12}},      {'-', {0, 0, 0, 31, 0, 0, 0}},
    {':', {0, 12, 12, 0, 12, 12, 0}},    {'=', {0, 0, 31, 0, 31, 0, 0}},
    {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}},
    {'C', {14, 17, 16, 16, 16, 17, 14}}, {'D', {28, 18, 17, 17, 17, 18, 28}},
    {'E', {31, 16, 16, 30, 16, 16, 31}}, {'F', {31, 16, 16, 30, 16, 16, 16}},
    {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}},
    {'I', {14, 4, 4, 4, 4, 4, 14}},      {'J', {7, 2, 2, 2, 2, 18, 12}},
    {'K', {17, 18, 20, 24, 20, 18, 17}}, {'L', {16, 16, 16, 16, 16, 16, 31}},
    {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 17, 25, 21, 19, 17, 17}},
    {'O', {14, 17, 17, 17, 17, 17, 14}}, {'P', {30, 17, 17, 30, 16, 16, 16}},
    {'Q', {14, 17, 17, 17, 21, 18, 13}}, {'R', {30, 17, 17, 30, 20, 18, 17}},
    {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},
    {'U', {17, 17, 17, 17, 17, 17, 14}}, {'V', {17, 17, 17, 17, 17, 10, 4}},
    {'W', {17, 17, 17, 21, 21, 21, 10}}, {'X', {17, 17, 10, 4, 10, 17, 17}},
    {'Y', {17, 17, 17, 10, 4, 4, 4}},    {'Z', {31, 1, 2, 4, 8, 16, 31}},
};

// Lower case is looked up as upper case, so the text appears in capitals. Null means no glyph, as
// for a space. The cast matters because toupper is undefined for negative char values.
const Glyph* Find(char c) {
  const char upper = char(std::toupper(static_cast<unsigned char>(c)));
  for (const Glyph& g : kFont)
    if (g.c == upper) return &g;
  return nullptr;
}

// Each font pixel is drawn as kScale x kScale, or 1 x 1 where the text would not fit.
constexpr int kScale = 2;

}  // namespace

std::string StatusText(ICamera* camera, const ViewModes& modes) {
  double azimuth = 0, inclination = 0, distance = 0;
  camera->GetAzimuth(&azimuth);
  camera->GetInclination(&inclination);
  camera->GetViewingDistance(&distance);
  char text[160];
  std::snprintf(text, sizeof text, "azimuth %.1f  inclination %.1f  distance %.1f", azimuth, inclination, distance);
  std::string status = text;
  if (modes.ortho) status += "  ortho";
  if (modes.stereo) status += "  stereo";
  if (modes.playing) {
    // The buffer can be reused because status already holds its own copy of the first part.
    std::snprintf(text, sizeof text, "  playing %.3f", modes.trackTime);
    status += text;
  }
  return status;
}

void DrawStatusLine(const std::string& text, int width, int height) {
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  // glPushAttrib does not save matrix contents, so both matrices are pushed separately. The
  // projection below makes one unit one pixel, with the origin at the bottom left.
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, width, 0, height, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();

  // A character cell is 5 columns plus a gap, and 12 is a margin of 6 on both sides. Fifty
  // characters need 612 pixels at scale 2, so a width of 600 falls back to scale 1.
  const int scale = int(text.size()) * 6 * kScale + 12 <= width ? kScale : 1;
  const int advance = 6 * scale;
  glColor3f(0.08f, 0.08f, 0.1f);
  glRectf(0, 0, float(width), float(9 * scale + 4));
  glColor3f(0.95f, 0.95f, 0.95f);
  int x = 6;
  for (char c : text) {
    if (const Glyph* g = Find(c)) {
      for (int row = 0; row < 7; ++row)
        for (int column = 0; column < 5; ++column)
          if (g->rows[row] & (16 >> column)) {
            // Row 0 is the top of the glyph but y grows upwards, hence 6 - row.
            const float px = float(x + column * scale), py = float(2 + (6 - row) * scale + 2);
            glRectf(px, py, px + float(scale), py + float(scale));
          }
    }
    // Advances for characters without a glyph too, which leaves a blank cell.
    x += advance;
    if (x > width) break;
  }

  // Modelview is still the current mode, so it is popped first; glPopAttrib comes last and
  // restores the caller's matrix mode.
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
}

}  // namespace vistaro::app
