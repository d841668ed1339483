/*
 * Builds a PNG from a callback that gives each pixel. A memory bitmap in a fixed RGBA byte order
 * is created with Allegro's new-bitmap settings saved around it, filled row by row through a
 * write-only lock, saved to the path and destroyed. The byte-buffer overload wraps its buffer in a
 * callback that reads four bytes per pixel.
 */
#include "support/PngWriter.h"

#include "support/EngineFixture.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_image.h>
#include <cstddef>

bool WritePng(const std::string& path, int width, int height, const std::function<FixturePixel(int x, int y)>& pixel)
{
    if (!EnsureAllegroSystem()) return false;
    ALLEGRO_STATE saved;
    al_store_state(&saved, ALLEGRO_STATE_NEW_BITMAP_PARAMETERS);
    // ABGR_8888_LE stores each pixel in memory as the bytes R, G, B, A, which is the order the
    // loop below writes them.
    al_set_new_bitmap_format(ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE);
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP | ALLEGRO_NO_PREMULTIPLIED_ALPHA);
    ALLEGRO_BITMAP* bitmap = al_create_bitmap(width, height);
    // Restored before the null check, so a failed create also leaves the caller's settings as they
    // were.
    al_restore_state(&saved);
    if (!bitmap) return false;
    ALLEGRO_LOCKED_REGION* region = al_lock_bitmap(bitmap, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_WRITEONLY);
    for (int y = 0; y < height; y++)
    {
        // Rows are addressed through the lock's pitch, which can be larger than width * 4 or
        // negative, so the rows are not assumed to be packed.
        uint8_t* row = static_cast<uint8_t*>(region->data) + static_cast<ptrdiff_t>(y) * region->pitch;
        for (int x = 0; x < width; x++)
        {
            FixturePixel c = pixel(x, y);
            row[x * 4 + 0] = c.r;
            row[x * 4 + 1] = c.g;
            row[x * 4 + 2] = c.b;
            row[x * 4 + 3] = c.a;
        }
    }
    al_unlock_bitmap(bitmap);
    bool ok = al_save_bitmap(path.c_str(), bitmap);
    al_destroy_bitmap(bitmap);
    return ok;
}

bool WritePng(const std::string& path, const unsigned char* rgba, int width, int height)
{
    return WritePng(path, width, height, [&](int x, int y) {
        // Pixel (x, y) starts 4 * (y * width + x) bytes in. For example, width 3 and pixel (1, 2)
        // give byte 28.
        const unsigned char* p = rgba + (static_cast<size_t>(y) * width + x) * 4;
        return FixturePixel{p[0], p[1], p[2], p[3]};
    });
}
