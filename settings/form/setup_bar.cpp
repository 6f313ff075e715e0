// The menu bar over the seven setup pages. Highlighting a title draws its page,
// selecting it runs the page's edit loop, leaving it closes the page.
#include "settings/form/form.h"
#include "settings/pages.h"

#include <iterator>

namespace {

// Where each title of setup_pages stands in the bar window, and its
// quick-select character ('e': "Memory Windows" shares its M with "Main").
struct bar_title {
    int col;
    char quick;
};
constexpr bar_title bar_titles[] = {{3, 'M'},  {9, 'A'},  {19, 'I'}, {31, 'P'},
                                    {36, 'e'}, {52, 'W'}, {64, 'D'}};
static_assert(std::size(bar_titles) == setup_page_count);

bool bar_running = false;

} // namespace

void show_setup_field(int page, int field, uint16_t open_key) {
    start_next_page_at(field);
    const auto quick = static_cast<uint16_t>(static_cast<unsigned char>(bar_titles[page].quick));
    if (!bar_running)
        kit::put_keys_ahead({open_key, quick});
    else if (page_being_edited())
        kit::put_keys_ahead({kit::key::esc, quick});
    else
        kit::put_keys_ahead({quick});
}

int setup_bar(form_fatal_exit form_fatal) {
    kit::menu_item items[setup_page_count];
    for (int i = 0; i < setup_page_count; ++i) {
        const setup_page& page = setup_pages[i];
        items[i] = {page.title,
                    0,
                    bar_titles[i].col,
                    bar_titles[i].quick,
                    0,
                    [&page, form_fatal] { draw_page(page, form_fatal); },
                    [&page] { run_page(page); },
                    close_page};
    }
    const kit::menu_def bar = {.top = 0,
                               .left = 3,
                               .bottom = 2,
                               .right = 76,
                               .style = kit::border_single,
                               .border_attr = 0x1F,
                               .interior_attr = form_attr::value,
                               .text_attr = form_attr::label,
                               .quick_attr = form_attr::text_line,
                               .bar_attr = form_attr::bar,
                               .horizontal = true,
                               .first = 0,
                               .items = items,
                               .count = setup_page_count,
                               .help = kit::key_help::setup_pages};
    bar_running = true;
    int result = kit::run_menu(bar);
    bar_running = false;
    return result;
}
