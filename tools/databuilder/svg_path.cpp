// SPDX-License-Identifier: MIT
#include "tools/databuilder/svg_path.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstddef>

namespace fudemaru::databuild {
namespace {

// Only these five commands are accepted, in either case. Any other letter, such as H, V, Q or A,
// makes parsePathData fail as unsupported.
bool isCommandLetter(char c) {
    switch (c) {
    case 'M':
    case 'm':
    case 'L':
    case 'l':
    case 'C':
    case 'c':
    case 'S':
    case 's':
    case 'Z':
    case 'z':
        return true;
    default:
        return false;
    }
}

// A cursor over the path text. Callers check atEnd before peek, because peek reads the current
// character without a bounds check.
class PathScanner {
public:
    explicit PathScanner(std::string_view text) : text_(text) {}

    void skipSeparators() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == ',' || text_[pos_] == '\t' ||
                text_[pos_] == '\n' || text_[pos_] == '\r'))
            ++pos_;
    }
    // Separators are skipped first, so trailing spaces or commas count as the end.
    bool atEnd() {
        skipSeparators();
        return pos_ >= text_.size();
    }
    char peek() const { return text_[pos_]; }
    void advance() { ++pos_; }
    std::size_t position() const { return pos_; }

    // SVG numbers may run together: "1.5.5" is 1.5 then .5, "3-2" is 3 then -2.
    bool number(double &out) {
        skipSeparators();
        const std::size_t start = pos_;
        // Scans the longest run that looks like a number: an optional sign, digits, an optional
        // fraction, then an exponent only if a digit follows the e. A bare 'e' is left for the
        // command loop to reject.
        std::size_t p = pos_;
        if (p < text_.size() && (text_[p] == '-' || text_[p] == '+'))
            ++p;
        bool digits = false;
        while (p < text_.size() && std::isdigit(static_cast<unsigned char>(text_[p]))) {
            ++p;
            digits = true;
        }
        if (p < text_.size() && text_[p] == '.') {
            ++p;
            while (p < text_.size() && std::isdigit(static_cast<unsigned char>(text_[p]))) {
                ++p;
                digits = true;
            }
        }
        // A lone sign or point has no digits and is refused before from_chars sees it; pos_ stays
        // just after the separators.
        if (!digits)
            return false;
        if (p < text_.size() && (text_[p] == 'e' || text_[p] == 'E')) {
            std::size_t q = p + 1;
            if (q < text_.size() && (text_[q] == '-' || text_[q] == '+'))
                ++q;
            if (q < text_.size() && std::isdigit(static_cast<unsigned char>(text_[q]))) {
                while (q < text_.size() && std::isdigit(static_cast<unsigned char>(text_[q])))
                    ++q;
                p = q;
            }
        }
        std::string_view token = text_.substr(start, p - start);
        // from_chars does not take a leading '+', so it is dropped. The token is never empty here
        // because digits were seen.
        if (token.front() == '+')
            token.remove_prefix(1);
        const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), out);
        if (error != std::errc() || end != token.data() + token.size())
            return false;
        // The cursor moves only on success, so a failed read's error offset points at the bad
        // number.
        pos_ = p;
        return true;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

Point lerp(Point a, Point b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// Uses de Casteljau subdivision at t = 0.5. When both control points lie within tolerance of the
// chord p0–p3, or after 18 halvings (at most 2^18 pieces), only the end point p3 is appended,
// because the start is already in out. The left half is recursed first, so points come out in
// drawing order.
void flattenCubic(Point p0, Point p1, Point p2, Point p3, double tolerance, int depth,
                  Polyline &out) {
    const double flatness = std::max(distanceToSegment(p1, p0, p3), distanceToSegment(p2, p0, p3));
    if (flatness <= tolerance || depth >= 18) {
        out.push_back(p3);
        return;
    }
    // The three rounds of midpoints give the control points of both halves, which meet at mid, the
    // curve's point at t = 0.5.
    const Point p01 = lerp(p0, p1, 0.5), p12 = lerp(p1, p2, 0.5), p23 = lerp(p2, p3, 0.5);
    const Point p012 = lerp(p01, p12, 0.5), p123 = lerp(p12, p23, 0.5);
    const Point mid = lerp(p012, p123, 0.5);
    flattenCubic(p0, p01, p012, mid, tolerance, depth + 1, out);
    flattenCubic(mid, p123, p23, p3, tolerance, depth + 1, out);
}

} // namespace

// Walks the text one command, or one implicit repeat, at a time. It keeps the current point, the
// last cubic's second control point and the active command.
PathParseResult parsePathData(std::string_view data) {
    PathParseResult result;
    PathScanner scan(data);
    Point current;
    Point lastControl; // second control point of the previous cubic, for S/s
    bool previousWasCubic = false;
    char command = 0;

    // A failure drops every sub-path parsed so far, so callers never see partial geometry. The
    // offset is where the scanner stopped.
    auto fail = [&](const std::string &what) {
        result.ok = false;
        result.subPaths.clear();
        result.error = what + " (offset " + std::to_string(scan.position()) + ")";
        return result;
    };
    auto readPoint = [&](bool relative, Point &p) {
        if (!scan.number(p.x) || !scan.number(p.y))
            return false;
        if (relative) {
            p.x += current.x;
            p.y += current.y;
        }
        return true;
    };

    while (!scan.atEnd()) {
        const char c = scan.peek();
        // A letter switches the command; a number repeats the last one. A number is refused when
        // there is no command yet or the last one was a close-path, because Z takes no numbers.
        if (std::isalpha(static_cast<unsigned char>(c))) {
            if (!isCommandLetter(c))
                return fail(std::string("unsupported path command '") + c + "'");
            command = c;
            scan.advance();
        } else if (command == 0) {
            return fail("path data does not start with a command");
        } else if (command == 'Z' || command == 'z') {
            return fail("number after close-path");
        }
        // After a moveto, further coordinate pairs are implicit linetos.
        const bool relative = std::islower(static_cast<unsigned char>(command));
        switch (command) {
        case 'M':
        case 'm': {
            Point p;
            // A leading relative moveto is taken from the origin, as SVG says.
            if (!readPoint(relative, p))
                return fail("moveto needs two numbers");
            current = p;
            // Each moveto opens a new sub-path at its point, even one that draws nothing; such
            // empty sub-paths are dropped at the end.
            result.subPaths.push_back(SubPath{{}, p});
            previousWasCubic = false;
            command = relative ? 'l' : 'L';
            break;
        }
        case 'L':
        case 'l': {
            Point p;
            if (!readPoint(relative, p))
                return fail("lineto needs two numbers");
            // The numbers are read first, so a lineto with missing numbers reports that before the
            // missing moveto.
            if (result.subPaths.empty())
                return fail("lineto before moveto");
            result.subPaths.back().pieces.push_back({PathPiece::Kind::Line, current, {}, {}, p});
            current = p;
            previousWasCubic = false;
            break;
        }
        case 'C':
        case 'c':
        case 'S':
        case 's': {
            if (result.subPaths.empty())
                return fail("curveto before moveto");
            Point c1;
            const bool smooth = command == 'S' || command == 's';
            if (smooth) {
                // The first control point of S/s is the previous cubic's second control point
                // reflected through the current point: current (10, 10) and last control (8, 6)
                // give (12, 14). After any other command it is the current point itself.
                c1 = previousWasCubic
                         ? Point{2 * current.x - lastControl.x, 2 * current.y - lastControl.y}
                         : current;
            } else if (!readPoint(relative, c1)) {
                return fail("curveto needs six numbers");
            }
            Point c2, to;
            if (!readPoint(relative, c2) || !readPoint(relative, to))
                return fail(smooth ? "smooth curveto needs four numbers"
                                   : "curveto needs six numbers");
            result.subPaths.back().pieces.push_back({PathPiece::Kind::Cubic, current, c1, c2, to});
            lastControl = c2;
            current = to;
            previousWasCubic = true;
            break;
        }
        case 'Z':
        case 'z': {
            if (result.subPaths.empty())
                return fail("close-path before moveto");
            SubPath &sub = result.subPaths.back();
            // A closing line is added only when the pen is away from the start, so closing at the
            // start adds no zero-length piece.
            if (current != sub.start)
                sub.pieces.push_back({PathPiece::Kind::Line, current, {}, {}, sub.start});
            current = sub.start;
            previousWasCubic = false;
            // Drawing may go on from the closed sub-path's start without a new moveto.
            result.subPaths.push_back(SubPath{{}, current});
            break;
        }
        default:
            break;
        }
    }
    // Drop the empty sub-paths a close-path or a lone moveto leaves behind.
    std::erase_if(result.subPaths, [](const SubPath &s) { return s.pieces.empty(); });
    return result;
}

// The polyline starts at the sub-path's start. Each line adds its end, and each cubic adds its
// flattened points ending at its end, so n line pieces give n + 1 points.
Polyline flatten(const SubPath &subPath, double tolerance) {
    Polyline out{subPath.start};
    for (const PathPiece &piece : subPath.pieces) {
        if (piece.kind == PathPiece::Kind::Line)
            out.push_back(piece.to);
        else
            flattenCubic(piece.from, piece.c1, piece.c2, piece.to, tolerance, 0, out);
    }
    return out;
}

} // namespace fudemaru::databuild
