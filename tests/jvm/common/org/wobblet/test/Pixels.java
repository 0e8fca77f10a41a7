package org.wobblet.test;

import java.awt.image.BufferedImage;
import java.io.IOException;
import java.nio.file.Path;
import javax.imageio.ImageIO;

// Frames as RGBA bytes, top row first: read from PNG files, compared, looked at.
public final class Pixels {
    // The renderers' parity tolerance: a pixel differs when a channel is off by more than this much...
    public static final int CHANNEL_TOLERANCE = 16;
    // ...and two frames are the same picture when at most this share of their pixels differ.
    public static final double SAME_PICTURE_SHARE = 0.01;

    private Pixels() {}

    public static byte[] readPng(Path file) throws IOException {
        BufferedImage image = ImageIO.read(file.toFile());
        if (image == null) {
            throw new IOException(file + " is not a picture");
        }
        byte[] rgba = new byte[image.getWidth() * image.getHeight() * 4];
        for (int y = 0; y < image.getHeight(); ++y) {
            for (int x = 0; x < image.getWidth(); ++x) {
                int argb = image.getRGB(x, y);
                int at = (y * image.getWidth() + x) * 4;
                rgba[at] = (byte) (argb >> 16);
                rgba[at + 1] = (byte) (argb >> 8);
                rgba[at + 2] = (byte) argb;
                rgba[at + 3] = (byte) (argb >>> 24);
            }
        }
        return rgba;
    }

    // The share of pixels whose colour differs by more than the tolerance in a channel (alpha aside: the
    // surface's is not shown). Frames of different sizes differ wholly.
    public static double differingShare(byte[] a, byte[] b) {
        if (a.length != b.length || a.length == 0) {
            return 1;
        }
        int differing = 0;
        for (int at = 0; at < a.length; at += 4) {
            for (int channel = 0; channel < 3; ++channel) {
                if (Math.abs((a[at + channel] & 0xff) - (b[at + channel] & 0xff)) > CHANNEL_TOLERANCE) {
                    ++differing;
                    break;
                }
            }
        }
        return differing / (a.length / 4.0);
    }

    // The pixel at (x, y) as 0xRRGGBB.
    public static int rgb(byte[] rgba, int width, int x, int y) {
        int at = (y * width + x) * 4;
        return (rgba[at] & 0xff) << 16 | (rgba[at + 1] & 0xff) << 8 | (rgba[at + 2] & 0xff);
    }
}
