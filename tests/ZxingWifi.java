// Reads QR codes from pictures with ZXing (Debian's libzxing-core-java and
// libzxing-javase-java) and parses each the way ZXing-based scanners do,
// through ResultParser.parseResult. Run as a single source file:
//
//   java -cp /usr/share/java/core.jar:/usr/share/java/javase.jar ZxingWifi.java PICTURE...
//
// One line for each picture, in order, each text written as "x" and the hex
// digits of its UTF-8 bytes ("-" for none):
//   wifi <ssid> <password> <security type> <true|false: hidden>
//   text <the code's text>      a code that is no Wi-Fi network
//   none <reason>               no code read

import com.google.zxing.BarcodeFormat;
import com.google.zxing.BinaryBitmap;
import com.google.zxing.DecodeHintType;
import com.google.zxing.ReaderException;
import com.google.zxing.Result;
import com.google.zxing.client.j2se.BufferedImageLuminanceSource;
import com.google.zxing.client.result.ParsedResult;
import com.google.zxing.client.result.ResultParser;
import com.google.zxing.client.result.WifiParsedResult;
import com.google.zxing.common.HybridBinarizer;
import com.google.zxing.qrcode.QRCodeReader;

import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.util.EnumMap;
import java.util.List;
import java.util.Map;
import javax.imageio.ImageIO;

public class ZxingWifi {
    static String hex(String text) {
        if (text == null)
            return "-";
        StringBuilder out = new StringBuilder("x");
        for (byte b : text.getBytes(StandardCharsets.UTF_8))
            out.append(String.format("%02x", b & 0xff));
        return out.toString();
    }

    public static void main(String[] args) {
        Map<DecodeHintType, Object> hints = new EnumMap<>(DecodeHintType.class);
        hints.put(DecodeHintType.POSSIBLE_FORMATS, List.of(BarcodeFormat.QR_CODE));
        // The program writes the text's UTF-8 bytes without a character set
        // marker; phones read them as UTF-8.
        hints.put(DecodeHintType.CHARACTER_SET, "UTF-8");
        for (String path : args) {
            BufferedImage image;
            try {
                image = ImageIO.read(new File(path));
            } catch (IOException e) {
                image = null;
            }
            if (image == null) {
                System.out.println("none unreadable-picture");
                continue;
            }
            BinaryBitmap bitmap = new BinaryBitmap(new HybridBinarizer(new BufferedImageLuminanceSource(image)));
            Result result;
            try {
                result = new QRCodeReader().decode(bitmap, hints);
            } catch (ReaderException e) {
                System.out.println("none " + e.getClass().getSimpleName());
                continue;
            }
            ParsedResult parsed = ResultParser.parseResult(result);
            if (parsed instanceof WifiParsedResult) {
                WifiParsedResult wifi = (WifiParsedResult) parsed;
                System.out.println("wifi " + hex(wifi.getSsid()) + " " + hex(wifi.getPassword()) + " "
                                   + hex(wifi.getNetworkEncryption()) + " " + wifi.isHidden());
            } else {
                System.out.println("text " + hex(result.getText()));
            }
        }
    }
}
